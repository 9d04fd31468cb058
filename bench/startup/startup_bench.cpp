// Starts the app and a bare Qt Quick window in turn, five times each, and compares the medians
// of their time to the first frame and of their resident memory a while after start. Run it
// under a display (xvfb-run). The app starts with a cached deck of 2,000 cards.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int kRuns = 5;
constexpr int kDeckCards = 2000;
constexpr qint64 kMemoryAfterMs = 8000;
constexpr int kFrameLimitMs = 30000;

struct Sample {
    double firstFrameMs = 0;
    double rssMiB = 0;
};

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

std::optional<double> rssMiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return std::nullopt;
}

void writeDeck(const QString& dataDir) {
    QJsonArray cards;
    for (int i = 0; i < kDeckCards; ++i)
        cards.append(QJsonObject{{"id", QStringLiteral("c%1").arg(i)},
                                 {"course", "pt"},
                                 {"term", QStringLiteral("termo %1").arg(i)},
                                 {"trans", QStringLiteral("meaning %1").arg(i)},
                                 {"unit", "casa"},
                                 {"pos", "noun"},
                                 {"ex_t", "Um exemplo da frase."},
                                 {"ex_trans", "An example of the sentence."},
                                 {"audio", QStringLiteral("c%1.mp3").arg(i)}});
    QDir().mkpath(dataDir + "/tovira");
    QFile file(dataDir + "/tovira/tv_deck_pt.json");
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(cards).toJson(QJsonDocument::Compact));
}

std::optional<Sample> runOnce(const QString& program, bool withDeck) {
    QTemporaryDir home;
    for (const char* sub : {"data", "config", "cache", "run"})
        QDir(home.path()).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (withDeck)
        writeDeck(home.path() + "/data");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");
    env.insert("XDG_RUNTIME_DIR", home.path() + "/run");

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (!process.waitForStarted())
        return std::nullopt;
    Sample sample;
    while (!process.canReadLine()) {
        if (clock.elapsed() > kFrameLimitMs || !process.waitForReadyRead(kFrameLimitMs)) {
            process.kill();
            process.waitForFinished();
            return std::nullopt;
        }
    }
    sample.firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
    while (clock.elapsed() < kMemoryAfterMs) {
        process.waitForReadyRead(int(kMemoryAfterMs - clock.elapsed()));
        process.readAll();
    }
    sample.rssMiB = rssMiB(process.processId()).value_or(0);
    process.kill();
    process.waitForFinished();
    return sample;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const QString appProgram = dir + "/startup_app";
    const QString bareProgram = dir + "/startup_bare";

    QList<double> appFrames, bareFrames, appMemory, bareMemory;
    std::printf("run   app frame ms  app MiB   bare frame ms  bare MiB\n");
    for (int run = 1; run <= kRuns; ++run) {
        const std::optional<Sample> ours = runOnce(appProgram, true);
        const std::optional<Sample> bare = runOnce(bareProgram, false);
        if (!ours || !bare) {
            std::fputs("a program showed no frame (is there a display? try xvfb-run -a)\n", stderr);
            return 1;
        }
        appFrames.append(ours->firstFrameMs);
        appMemory.append(ours->rssMiB);
        bareFrames.append(bare->firstFrameMs);
        bareMemory.append(bare->rssMiB);
        std::printf("%3d   %12.0f  %7.1f   %13.0f  %8.1f\n", run, ours->firstFrameMs, ours->rssMiB,
                    bare->firstFrameMs, bare->rssMiB);
        std::fflush(stdout);
    }
    const double frameRatio = median(appFrames) / median(bareFrames);
    const double memoryExtra = median(appMemory) - median(bareMemory);
    std::printf("\nmedian first frame: app %.0f ms, bare %.0f ms, ratio %.2f (goal <= 1.20)\n",
                median(appFrames), median(bareFrames), frameRatio);
    std::printf("median memory after %lld s: app %.1f MiB, bare %.1f MiB, %+.1f MiB, ratio %.2f "
                "(goal <= +15 MiB)\n",
                kMemoryAfterMs / 1000, median(appMemory), median(bareMemory), memoryExtra,
                median(appMemory) / median(bareMemory));
    return 0;
}
