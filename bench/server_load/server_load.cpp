// Load test: N clients, each with its own account, ask for the next card and answer it for a
// fixed time against a fresh server on 127.0.0.1. Afterwards every acknowledged answer must be
// in the server's statistics and in its answer log, and the database must pass its integrity
// check. Prints requests per second and latency percentiles, one row per client count, and,
// with --crowd, one more row for a single reviewing client while idle and slow connections
// crowd the server. With --services N, one client then times N calls of each language service
// (translate, read, vision, transcribe).

#include "crowd.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// A safety bound on top of the time limit.
constexpr long kMaxRequestsPerClient = 2'000'000;

struct Options {
    QString server;
    QString content;
    std::vector<int> clients{8};
    int seconds = 30;
    bool crowd = false;
    int idle = 1000;
    int slow = 200;
    int services = 0; // requests per language service timed after the table; 0: none
};

struct Scenario {
    int clients = 8;
    int idle = 0;
    int slow = 0;
};

struct ClientResult {
    long acknowledged = 0;
    long failures = 0;
    std::vector<double> latenciesMs;
};

bool parseOptions(const QStringList& args, Options& options) {
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--crowd") {
            options.crowd = true;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        const QString value = args[++i];
        if (args[i - 1] == "--server") {
            options.server = value;
        } else if (args[i - 1] == "--content") {
            options.content = value;
        } else if (args[i - 1] == "--clients") {
            options.clients.clear();
            for (const QString& count : value.split(','))
                options.clients.push_back(std::clamp(count.toInt(), 1, 256));
        } else if (args[i - 1] == "--seconds") {
            options.seconds = std::clamp(value.toInt(), 1, 600);
        } else if (args[i - 1] == "--idle") {
            options.idle = std::clamp(value.toInt(), 0, 5000);
        } else if (args[i - 1] == "--slow") {
            options.slow = std::clamp(value.toInt(), 0, 5000);
        } else if (args[i - 1] == "--services") {
            options.services = std::clamp(value.toInt(), 1, 49); // the reader's daily limit, less its warm-up
        } else {
            return false;
        }
    }
    return !options.server.isEmpty();
}

// Starts the server and waits until it listens and has made its card audio, so the
// background speech work does not share the measurement. Gives the port, or 0.
int startServer(QProcess& process, const Options& options, const QString& dataDir) {
    QStringList args{"--port", "0", "--data", dataDir};
    if (!options.content.isEmpty())
        args << "--content" << options.content;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(options.server, args);
    QByteArray output;
    static const QRegularExpression listening("listening on http://127\\.0\\.0\\.1:(\\d+)");
    const QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        output += process.readAllStandardOutput();
        const auto match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch() && output.contains("card audio ready"))
            return match.captured(1).toInt();
    }
    return 0;
}

std::string createAccount(int port) {
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Post("/api/device", R"({"courses":"pt,en"})", "application/json");
    if (!res || res->status != 200)
        return {};
    return Json::parse(res->body, nullptr, false).value("token", "");
}

ClientResult review(int port, const std::string& token, Clock::time_point end, unsigned seed) {
    ClientResult result;
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true); // the body goes out in its own write: do not wait for an ACK
    const httplib::Headers headers{{"x-device-token", token}};
    std::mt19937 random(seed);
    std::discrete_distribution<int> grades({15, 15, 55, 15}); // again, hard, good, easy
    const std::array<const char*, 3> exercises{"app_term_trans", "app_trans_term", "app_listen"};
    std::vector<std::string> seen;

    auto timed = [&](auto&& call) {
        const auto start = Clock::now();
        auto res = call();
        result.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return res;
    };
    for (long i = 0; i < kMaxRequestsPerClient && Clock::now() < end; ++i) {
        const auto next = timed([&] { return client.Get("/api/next?course=pt", headers); });
        if (!next || next->status != 200) {
            ++result.failures;
            continue;
        }
        const Json body = Json::parse(next->body, nullptr, false);
        std::string id;
        if (body.is_object() && body["card"].is_object())
            id = body["card"].value("id", "");
        if (id.empty() && !seen.empty()) // nothing due and today's new cards used: review again
            id = seen[random() % seen.size()];
        if (id.empty()) {
            ++result.failures;
            continue;
        }
        if (std::find(seen.begin(), seen.end(), id) == seen.end())
            seen.push_back(id);
        const Json answer{{"card_id", id}, {"grade", grades(random) + 1}, {"exercise", exercises[i % 3]}};
        const auto res =
            timed([&] { return client.Post("/api/answer", headers, answer.dump(), "application/json"); });
        if (res && res->status == 200)
            ++result.acknowledged;
        else
            ++result.failures;
    }
    return result;
}

long answersInStats(int port, const std::string& token) {
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Get("/api/stats", {{"x-device-token", token}});
    if (!res || res->status != 200)
        return -1;
    return Json::parse(res->body, nullptr, false)["totals"].value("answers", -1L);
}

std::string queryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string out = "(query failed)";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return out;
}

double percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0;
    const auto index = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

// Runs one scenario against a fresh server; prints its row and gives whether every check held.
bool runScenario(const Options& options, const Scenario& scenario) {
    QTemporaryDir dataDir;
    QProcess server;
    const int port = startServer(server, options, dataDir.path());
    if (port == 0) {
        std::fprintf(stderr, "server_load: the server did not start\n");
        return false;
    }

    std::vector<std::string> tokens;
    for (int i = 0; i < scenario.clients; ++i)
        tokens.push_back(createAccount(port));
    if (std::count(tokens.begin(), tokens.end(), std::string()) > 0) {
        std::fprintf(stderr, "server_load: could not create the accounts\n");
        return false;
    }

    std::atomic<bool> crowdStop = false;
    Crowd::Counts crowdCounts;
    std::jthread crowd;
    if (scenario.idle + scenario.slow > 0) {
        crowd =
            std::jthread([&] { crowdCounts = Crowd(port, scenario.idle, scenario.slow).hold(crowdStop); });
        std::this_thread::sleep_for(std::chrono::seconds(3)); // let the crowd gather first
    }

    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(options.seconds);
    std::vector<ClientResult> results(tokens.size());
    {
        std::vector<std::jthread> clients;
        for (size_t i = 0; i < tokens.size(); ++i)
            clients.emplace_back(
                [&, i] { results[i] = review(port, tokens[i], end, static_cast<unsigned>(i + 1)); });
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    crowdStop = true;
    if (crowd.joinable())
        crowd.join();

    long acknowledged = 0;
    long failures = 0;
    long inStats = 0;
    std::vector<double> latencies;
    for (size_t i = 0; i < results.size(); ++i) {
        acknowledged += results[i].acknowledged;
        failures += results[i].failures;
        inStats += answersInStats(port, tokens[i]);
        latencies.insert(latencies.end(), results[i].latenciesMs.begin(), results[i].latenciesMs.end());
    }
    server.terminate();
    const bool stopped = server.waitForFinished(30000) && server.exitCode() == 0;

    sqlite3* db = nullptr;
    sqlite3_open_v2((dataDir.path() + "/tovira.db").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::string integrity = queryText(db, "PRAGMA integrity_check");
    const long logged = std::stol("0" + queryText(db, "SELECT COUNT(*) FROM reviews"));
    // Each card's repetition count must equal its answers in the log.
    const std::string mismatched = queryText(
        db, "SELECT COUNT(*) FROM card_states s JOIN (SELECT account_id, card_id, COUNT(*) AS n FROM reviews "
            "GROUP BY account_id, card_id) r USING (account_id, card_id) WHERE s.reps != r.n");
    sqlite3_close(db);

    std::sort(latencies.begin(), latencies.end());
    std::string crowdText = "none";
    if (scenario.idle + scenario.slow > 0)
        crowdText = std::to_string(scenario.idle) + " idle + " + std::to_string(scenario.slow) + " slow (" +
                    std::to_string(crowdCounts.idleOpenAtEnd) + " + " +
                    std::to_string(crowdCounts.slowOpenAtEnd) + " open at the end, " +
                    std::to_string(crowdCounts.closedByServer) + " closed by the server)";
    std::printf("| %d | %s | %.0f | %.2f | %.2f | %.2f | %.1f | %ld | %ld = %ld = %ld |\n", scenario.clients,
                crowdText.c_str(), static_cast<double>(latencies.size()) / elapsed,
                percentile(latencies, 0.50), percentile(latencies, 0.90), percentile(latencies, 0.99),
                latencies.empty() ? 0 : latencies.back(), failures, acknowledged, inStats, logged);
    std::printf("  database integrity: %s; schedules out of step with the log: %s; clean stop: %s\n",
                integrity.c_str(), mismatched.c_str(), stopped ? "yes" : "no");
    std::fflush(stdout);
    return acknowledged > 0 && failures == 0 && inStats == acknowledged && logged == acknowledged &&
           integrity == "ok" && mismatched == "0" && stopped;
}

// A picture of a Portuguese sentence, as a phone photo of a sign would give the vision call.
QByteArray picturePng() {
    QImage image(1400, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(48);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect().adjusted(30, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("O comboio para Lisboa sai às dez horas."));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// An English sentence spoken by the server's own speech call, encoded as the app records (AAC in
// .m4a, 44.1 kHz stereo) by the ffmpeg program; empty when either step fails.
std::string spokenRecording(httplib::Client& client, const QString& folder) {
    const auto wav = client.Post(
        "/api/tts", Json{{"text", "I would like a cup of coffee please"}, {"course", "en"}}.dump(),
        "application/json");
    if (!wav || wav->status != 200)
        return {};
    QFile spoken(folder + "/spoken.wav");
    if (!spoken.open(QIODevice::WriteOnly) ||
        spoken.write(wav->body.data(), static_cast<qint64>(wav->body.size())) < 0)
        return {};
    spoken.close();
    const QString m4a = folder + "/take.m4a";
    if (QProcess::execute("ffmpeg", {"-loglevel", "error", "-y", "-i", spoken.fileName(), "-ac", "2", "-ar",
                                     "44100", "-c:a", "aac", "-b:a", "64k", m4a}) != 0)
        return {};
    QFile recording(m4a);
    return recording.open(QIODevice::ReadOnly) ? recording.readAll().toStdString() : std::string();
}

struct ServiceCall {
    const char* path;
    std::string contentType;
    std::vector<std::string> bodies; // sent in turn
};

// One client calling each language service `count` times in turn on sentences of the course;
// the latency of each. The first call of each, which loads its engine, is left out.
bool timeServices(const Options& options) {
    QTemporaryDir dataDir;
    QProcess server;
    const int port = startServer(server, options, dataDir.path());
    if (port == 0)
        return false;
    const std::string token = createAccount(port);
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(120);
    const httplib::Headers headers{{"x-device-token", token}};
    const std::array<const char*, 4> sentences{"O comboio para Lisboa sai às dez horas.",
                                               "Eu queria um café e um pastel de nata, por favor.",
                                               "A minha irmã mora numa casa pequena perto do rio.",
                                               "Amanhã vamos ao médico porque o meu filho está doente."};
    ServiceCall translate{"/api/translate", "application/json", {}};
    ServiceCall read{"/api/read", "application/json", {}};
    for (const char* sentence : sentences) {
        translate.bodies.push_back(Json{{"text", sentence}, {"direction", "pt->en"}}.dump());
        read.bodies.push_back(Json{{"text", sentence}}.dump());
    }
    const QByteArray png = picturePng().toBase64();
    const ServiceCall vision{"/api/vision",
                             "application/json",
                             {Json{{"image", png.toStdString()}, {"direction", "pt->en"}}.dump()}};
    const std::string recording = spokenRecording(client, dataDir.path());
    if (recording.empty()) {
        std::fprintf(
            stderr, "server_load: could not make the recording for /api/transcribe (is ffmpeg installed?)\n");
        return false;
    }
    const ServiceCall transcribe{
        "/api/transcribe",
        "multipart/form-data; boundary=b",
        {"--b\r\nContent-Disposition: form-data; name=\"language\"\r\n\r\nen\r\n--b\r\nContent-Disposition: "
         "form-data; "
         "name=\"audio\"; filename=\"coach_take.m4a\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
         recording + "\r\n--b--\r\n"}};

    bool ok = true;
    for (const ServiceCall* call :
         std::array<const ServiceCall*, 4>{&translate, &read, &vision, &transcribe}) {
        const auto send = [&](size_t i) {
            const auto res =
                client.Post(call->path, headers, call->bodies[i % call->bodies.size()], call->contentType);
            return res && res->status == 200;
        };
        ok = send(0) && ok;
        std::vector<double> latencies;
        for (int i = 0; i < options.services; ++i) {
            const auto start = Clock::now();
            ok = send(static_cast<size_t>(i) + 1) && ok;
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(latencies.begin(), latencies.end());
        std::printf("%s: %d calls, p50 %.2f ms, p99 %.2f ms, max %.1f ms\n", call->path, options.services,
                    percentile(latencies, 0.50), percentile(latencies, 0.99), latencies.back());
        std::fflush(stdout);
    }
    server.terminate();
    server.waitForFinished(30000);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // The vision call's picture is drawn with fonts, which takes a GUI application; no window opens.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Options options;
    if (!parseOptions(app.arguments(), options)) {
        std::fprintf(stderr,
                     "usage: server_load --server BIN [--content DIR] [--clients N[,N...]] [--seconds S]\n"
                     "                   [--crowd [--idle N] [--slow N]] [--services N]\n");
        return 2;
    }
    std::printf("%d s per row; latency in ms over every request (next and answer)\n\n", options.seconds);
    std::printf("| clients | crowd | requests/s | p50 | p90 | p99 | max | failed | acknowledged = in stats = "
                "logged |\n"
                "|---|---|---|---|---|---|---|---|---|\n");
    bool ok = true;
    for (const int clients : options.clients)
        ok = runScenario(options, Scenario{clients, 0, 0}) && ok;
    if (options.crowd)
        ok = runScenario(options, Scenario{1, options.idle, options.slow}) && ok;
    if (options.services > 0)
        ok = timeServices(options) && ok;
    std::printf("%s\n", ok ? "load test passed" : "load test FAILED");
    return ok ? 0 : 1;
}
