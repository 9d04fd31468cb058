/*
 * Runs the server binary as a child process for tests. start passes port 0 and reads the chosen
 * port from the "listening on" line in standard output. That output piles up in m_output, which
 * waitForOutput also searches. stop ends the server gently and kill does it at once, and the
 * destructor calls stop. run starts a separate process for a one-off command and waits for it to
 * finish.
 */
#include "server_process.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

namespace {

constexpr int kStartTimeoutMs = 15000;

} // namespace

ServerProcess::~ServerProcess() {
    stop();
}

QString ServerProcess::binary() {
    return QStringLiteral(TOVIRA_SERVER_BINARY);
}

QString ServerProcess::fixtureContent() {
    return QStringLiteral(TOVIRA_TEST_CONTENT_DIR);
}

bool ServerProcess::start(const QString& dataDir, const QString& now, const QStringList& extraArgs) {
    // With port 0 the server picks a free port, which is then read back from its output.
    QStringList args{"--port", "0", "--data", dataDir};
    // The fixture content is added only when the caller gives no --content of its own, and the
    // caller's arguments come last.
    if (!extraArgs.contains("--content"))
        args << "--content" << fixtureContent();
    if (!now.isEmpty())
        args << "--now" << now;
    args << extraArgs;
    // Cleared so that output or a port from an earlier run cannot match.
    m_output.clear();
    m_port = 0;
    // Standard error goes straight to the test's own error output; only standard output is
    // captured.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Local days are UTC, so scripted histories land on the same calendar dates everywhere.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TZ", "UTC");
    m_process.setProcessEnvironment(environment);
    m_process.start(binary(), args);
    if (!m_process.waitForStarted(kStartTimeoutMs))
        return false;
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // Each pass checks the output first, fails if the process has exited, then waits up to 100 ms
    // for more, all within the 15-second deadline.
    while (!deadline.hasExpired()) {
        const auto match = listening.match(QString::fromUtf8(m_output));
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return true;
        }
        if (m_process.state() != QProcess::Running)
            return false;
        m_process.waitForReadyRead(100);
        m_output += m_process.readAllStandardOutput();
    }
    return false;
}

bool ServerProcess::waitForOutput(const QByteArray& text, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // The output is kept across calls, so text printed before this call still matches.
    while (!m_output.contains(text)) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running)
            return false;
        m_process.waitForReadyRead(100);
        m_output += m_process.readAllStandardOutput();
    }
    return true;
}

bool ServerProcess::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return true;
    // Waits up to 10 s after terminate; a kill after that is reported as false, and so is any exit
    // that is not a normal one with code 0.
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
        return false;
    }
    m_output += m_process.readAllStandardOutput();
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

void ServerProcess::kill() {
    m_process.kill();
    m_process.waitForFinished(10000);
}

qint64 ServerProcess::peakMemoryKiB() const {
    // The peak resident size is read from the Linux /proc status file, in kB; -1 when the file
    // cannot be read.
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

QString ServerProcess::baseUrl() const {
    // Before a successful start, m_port is 0 and so is the port in this URL.
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

int ServerProcess::run(const QStringList& args, QByteArray* out, QByteArray* err) {
    QProcess process;
    process.start(binary(), args);
    // -1 after 30 s without an exit, and also for a crash.
    if (!process.waitForFinished(30000))
        return -1;
    if (out)
        *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
