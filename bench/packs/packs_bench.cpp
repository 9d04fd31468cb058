// Offline pack search, ours against the plain implementation kept as the yardstick: the first
// search after start (read, gunzip, parse, answer), steady search and example look-up p99, and
// the resident memory with all four packs loaded. Each measurement runs in a fresh process;
// the table gives the median of three.
//
//   packs_bench [--packs DIR]   synthetic packs of the catalogue's sizes, and the packs in DIR
#include "data/offline_dict/offline_dict.h"
#include "reference_dict.h"
#include "synthetic_packs.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <ctime>
#include <random>
#include <unistd.h>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;

namespace {

double residentMiB() {
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return double(fields.value(1).toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// This thread's processor time in ms: on a shared machine it leaves out the time the thread
// waited for a core, which the wall clock counts.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double p99(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * 0.99))];
}

// The steady queries: 1-, 2-, 3- and 6-letter starts of headwords, whole accented headwords,
// glosses and Russian forms; and the words whose examples are looked up.
struct Queries {
    QStringList search;
    QStringList examples;
};

Queries queriesFrom(const QString& folder, int count) {
    QStringList heads, glosses, russian;
    QFile list(folder + u"/words.txt"_s);
    if (list.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines)
            (line.startsWith(u"h ") ? heads : line.startsWith(u"g ") ? glosses : russian) << line.mid(2);
    }
    std::mt19937 random(7);
    auto pick = [&](const QStringList& from) {
        return from.isEmpty() ? u"casa"_s : from[int(random() % from.size())];
    };
    Queries q;
    while (q.search.size() < count) {
        const QString head = pick(heads);
        for (const int n : {1, 2, 3, 6})
            q.search << head.left(n);
        QString accented = pick(heads);
        for (int i = 0; i < 20 && !accented.contains(QRegularExpression(u"[^a-z ]"_s)); ++i)
            accented = pick(heads);
        q.search << accented << pick(glosses) << pick(russian);
        q.examples << pick(heads).section(u' ', 0, 0) << pick(heads).section(u' ', 0, 0);
    }
    q.search = q.search.mid(0, count);
    q.examples = q.examples.mid(0, count);
    return q;
}

// One implementation on one folder of packs, in this process: prints the four figures.
int child(const QString& which, const QString& folder) {
    const bool ours = which == u"ours";
    const int rounds = ours ? 700 : 70;
    const Queries queries = queriesFrom(folder, rounds);
    QStandardPaths::setTestModeEnabled(true);
    const QString packs = QFileInfo(OfflineDict::packPath(u"pt"_s)).absolutePath();
    for (const QString& id : {u"pt"_s, u"en"_s, u"examples"_s, u"ru_forms"_s}) {
        QFile::remove(OfflineDict::packPath(id));
        if (ours)
            QFile::copy(folder + u'/' + id + u".json.gz"_s, OfflineDict::packPath(id));
    }
    // Installed long before the first search: their writing must not run beside the timing.
    sync();
    const double baseline = residentMiB();

    OfflineDict dict({u"http://127.0.0.1:9/packs-v1"_s});
    bench::ReferenceDict reference(folder);
    auto search = [&](const QString& q, const QString& course) {
        return ours ? QCoro::waitFor(dict.search(q, course)).size() : reference.search(q, course).size();
    };
    auto examples = [&](const QString& w) {
        return ours ? QCoro::waitFor(dict.examples(w, u"pt-en"_s)).size()
                    : reference.examples(w, u"pt-en"_s).size();
    };
    QElapsedTimer timer;
    timer.start();
    search(queries.search.value(1), u"pt"_s);
    const double first = double(timer.nsecsElapsed()) / 1e6;
    search(u"house"_s, u"en"_s);
    examples(u"casa"_s);
    search(u"дома"_s, u"pt"_s);
    const double memory = residentMiB() - baseline;

    // A steady search or look-up runs on this thread, so its processor time is all of its work.
    std::vector<double> searchMs, exampleMs, searchCpuMs, exampleCpuMs;
    for (const QString& q : queries.search) {
        const double cpu = threadCpuMs();
        timer.restart();
        search(q, u"pt"_s);
        searchMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        searchCpuMs.push_back(threadCpuMs() - cpu);
    }
    for (const QString& w : queries.examples) {
        const double cpu = threadCpuMs();
        timer.restart();
        examples(w);
        exampleMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        exampleCpuMs.push_back(threadCpuMs() - cpu);
    }
    QTextStream(stdout) << first << ' ' << p99(searchMs) << ' ' << p99(exampleMs) << ' ' << memory << ' '
                        << p99(searchCpuMs) << ' ' << p99(exampleCpuMs) << '\n';
    return 0;
}

QList<double> runChild(const QString& which, const QString& folder) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {u"--child"_s, which, folder});
    process.waitForFinished(-1);
    QList<double> figures;
    for (const QByteArray& field : process.readAllStandardOutput().trimmed().split(' '))
        figures << field.toDouble();
    while (figures.size() < 6)
        figures << 0;
    return figures;
}

// Each figure's median over a few runs, the two implementations taking turns: one run alone is
// at the mercy of whatever else the machine did at that moment.
std::pair<QList<double>, QList<double>> medianRuns(const QString& folder) {
    constexpr int kRuns = 3;
    std::array<QList<QList<double>>, 2> runs;
    for (int run = 0; run < kRuns; ++run) {
        runs[0] << runChild(u"reference"_s, folder);
        runs[1] << runChild(u"ours"_s, folder);
    }
    std::array<QList<double>, 2> medians;
    for (int which = 0; which < 2; ++which) {
        for (int figure = 0; figure < 6; ++figure) {
            std::vector<double> values;
            for (const QList<double>& run : runs[which])
                values.push_back(run[figure]);
            std::nth_element(values.begin(), values.begin() + kRuns / 2, values.end());
            medians[which] << values[kRuns / 2];
        }
    }
    return {medians[0], medians[1]};
}

void report(const QString& title, const QString& folder) {
    const auto [ref, ours] = medianRuns(folder);
    QTextStream out(stdout);
    out << "\n"
        << title << "\n\n| measure | goal | reference | ours | ours ÷ reference |\n|---|---|---|---|---|\n";
    const QStringList names{u"first search after start"_s,
                            u"steady search p99"_s,
                            u"examples p99"_s,
                            u"resident memory, four packs"_s,
                            u"steady search p99, processor time"_s,
                            u"examples p99, processor time"_s};
    const QStringList goals{u"≤ 100 ms"_s, u"≤ 2.5 ms"_s, u"≤ 1.5 ms"_s,
                            u"≤ 80 MiB"_s, u"≤ 2.5 ms"_s, u"≤ 1.5 ms"_s};
    for (int i = 0; i < 6; ++i) {
        const QString unit = i == 3 ? u" MiB"_s : u" ms"_s;
        out << "| " << names[i] << " | " << goals[i] << " | " << QString::number(ref[i], 'f', 2) << unit
            << " | " << QString::number(ours[i], 'f', 2) << unit << " | "
            << (ref[i] > 0 ? QString::number(ours[i] / ref[i], 'g', 2) : u"–"_s) << " |\n";
    }
    out.flush();
}

void writeWords(const QString& folder, const bench::SyntheticWords& words) {
    QFile file(folder + u"/words.txt"_s);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const QString& w : words.headwords)
        file.write("h " + w.toUtf8() + "\n");
    for (const QString& w : words.glosses)
        file.write("g " + w.toUtf8() + "\n");
    for (const QString& w : words.russian)
        file.write("r " + w.toUtf8() + "\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == u"--child")
        return child(args.value(2), args.value(3));

    QTemporaryDir synthetic;
    writeWords(synthetic.path(), bench::writeSyntheticPacks(synthetic.path(), 20261215));
    report(u"Synthetic packs (101,509 / 31,424 / 181,083 / 461,690 rows, seed 20261215)"_s, synthetic.path());

    const qsizetype at = args.indexOf(u"--packs"_s);
    if (at > 0 && at + 1 < args.size()) {
        // Query words for the real packs come from their own headwords.
        QTemporaryDir real;
        bench::ReferenceDict reader(args[at + 1]);
        bench::SyntheticWords words;
        for (const QString& id : {u"pt"_s, u"en"_s, u"examples"_s, u"ru_forms"_s})
            QFile::copy(args[at + 1] + u'/' + id + u".json.gz"_s, real.path() + u'/' + id + u".json.gz"_s);
        for (const QString& start : {u"ca"_s, u"ma"_s, u"de"_s, u"pa"_s, u"co"_s, u"re"_s, u"ar"_s, u"ão"_s})
            for (const bench::ReferenceDict::Match& match : reader.searchAll(start)) {
                words.headwords << match.hit.term;
                words.glosses << match.hit.trans.section(u',', 0, 0);
            }
        writeWords(real.path(), words);
        report(u"Packs in "_s + args[at + 1], real.path());
    }
    return 0;
}
