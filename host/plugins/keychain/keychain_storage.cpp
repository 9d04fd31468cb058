#include "keychain_storage.h"

#include "data/next_emission.h"

#include <memory>
#include <qt6keychain/keychain.h>

namespace tovira::host {

namespace {

template <typename JobT> struct JobDeleter {
    void operator()(JobT* job) const { job->deleteLater(); }
};
template <typename JobT> using JobPtr = std::unique_ptr<JobT, JobDeleter<JobT>>;

template <typename JobT> JobPtr<JobT> makeJob(const QString& service, const QString& key) {
    JobPtr<JobT> job(new JobT(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

QCoro::Task<> run(QKeychain::Job* job) {
    job->start();
    co_await nextEmission(job, &QKeychain::Job::finished);
}

} // namespace

KeychainStorage::KeychainStorage(QString service, QObject* parent)
    : SecureStorage(parent)
    , m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainStorage::read(QString key) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        co_return std::nullopt;
    co_return job->textData();
}

QCoro::Task<> KeychainStorage::write(QString key, QString value) {
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw SecureStorageError(job->errorString().toStdString());
}

QCoro::Task<> KeychainStorage::remove(QString key) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    // Deleting what is not there leaves the keyring as asked.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw SecureStorageError(job->errorString().toStdString());
}

} // namespace tovira::host
