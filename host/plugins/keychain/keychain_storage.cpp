/*
 * Reads, writes and deletes secrets in the system keyring, with one QtKeychain job per call bound
 * to the service name and the key. Each job is started and awaited until its finished signal. On
 * any error, read returns an empty result and write throws SecureStorageError; remove throws on
 * every error except a missing entry.
 */
#include "keychain_storage.h"

#include "data/later_ptr.h"
#include "data/next_emission.h"

#include <qt6keychain/keychain.h>

namespace tovira::host {

namespace {

template <typename JobT> LaterPtr<JobT> makeJob(const QString& service, const QString& key) {
    LaterPtr<JobT> job(new JobT(service));
    // The job must outlive its finished signal, so that its error and data can still be read after
    // run returns.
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
