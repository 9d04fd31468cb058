#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The real tovira-server binary, started on a free port of 127.0.0.1 for one test.
class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess();

    // Starts the server on `dataDir` with the fixture content (unless `extraArgs` names another
    // with --content) and waits until it listens. `now` pins its clock when not empty.
    bool start(const QString& dataDir, const QString& now = {}, const QStringList& extraArgs = {});
    // Asks it to stop (SIGTERM) and waits; true when it ended cleanly with status 0.
    bool stop();
    // Kills it at once (SIGKILL), as a crash or a power cut would, and waits until it is gone.
    void kill();
    // Waits until the server has printed `text`.
    bool waitForOutput(const QByteArray& text, int timeoutMs = 30000);

    [[nodiscard]] QString baseUrl() const;
    [[nodiscard]] QByteArray output() const { return m_output; }
    // The most memory the server has held at once so far, in KiB (from /proc).
    [[nodiscard]] qint64 peakMemoryKiB() const;

    [[nodiscard]] static QString binary();
    [[nodiscard]] static QString fixtureContent();
    // Runs the binary with `args` to its end; gives its exit code.
    static int run(const QStringList& args, QByteArray* out, QByteArray* err);

private:
    QProcess m_process;
    QByteArray m_output;
    int m_port = 0;
};
