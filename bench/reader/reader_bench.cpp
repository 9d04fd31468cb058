// Times what the reader does with a 4,000-character text: finding its words, filling and marking
// the body's one text document, laying it out at a phone's width, and moving the keyboard's word.

#include "pages/reader/reader_body.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>

using namespace tovira;

namespace {

const QStringList kStatuses{QStringLiteral("new"), QStringLiteral("in_deck"), QStringLiteral("known")};

// A text of `length` characters from a few hundred different words, each one analysed.
api::ReadResult text(int length) {
    api::ReadResult result;
    QStringList words;
    for (int i = 0; i < 400; ++i) {
        QString word;
        // Spells i in base 20 with the letters a to t, lowest digit first, and pads with a to
        // three letters: i = 0 gives "aaa" and i = 25 gives "fba". Every seventh word also ends in
        // "ção", and the statuses cycle through kStatuses.
        for (int n = i; word.size() < 3 || n > 0; n /= 20)
            word.append(QChar(u'a' + n % 20));
        if (i % 7 == 0)
            word.append(QStringLiteral("ção"));
        words.append(word);
        result.words.append({.surface = word,
                             .lemma = word,
                             .gloss = QStringLiteral("gloss"),
                             .status = kStatuses.at(i % 3)});
    }
    // Since 37 and 400 share no factor, (i * 37) % 400 visits all 400 words before any repeats.
    // Every eleventh piece ends a sentence with ".\n", and the truncate can cut the last word
    // short.
    for (int i = 0; result.text.size() < length; ++i)
        result.text.append(words.at((i * 37) % words.size()) +
                           (i % 11 == 10 ? QStringLiteral(".\n") : QStringLiteral(", ")));
    result.text.truncate(length);
    return result;
}

// Runs step the given number of rounds and returns the middle of the sorted times in milliseconds,
// the upper middle for an even count; rounds must be at least 1.
template <typename Step> double medianMs(int rounds, Step step) {
    QList<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const api::ReadResult result = text(4000);
    const reader::BodyColours colours{Qt::white, Qt::gray, Qt::red, Qt::yellow, Qt::cyan};
    QList<reader::MarkedSpan> spans;
    const double mark = medianMs(50, [&] { spans = reader::markWords(result); });

    QTextDocument document;
    QFont font;
    font.setPixelSize(18);
    document.setDefaultFont(font);
    const double paint = medianMs(50, [&] { reader::paintBody(document, result, spans, -1, colours); });
    // Repaints each round, so this figure includes filling and marking as well as layout; reading
    // documentSize forces the layout at the 448-pixel width.
    const double layout = medianMs(50, [&] {
        reader::paintBody(document, result, spans, -1, colours);
        document.setTextWidth(448);
        (void)document.documentLayout()->documentSize();
    });
    int current = 0;
    // current grows every round, so each call moves the highlight one word further from where the
    // previous call left it.
    const double tab = medianMs(200, [&] {
        reader::moveHighlight(document, result, spans, current, current + 1, colours);
        ++current;
    });
    std::printf("%lld characters, %lld marked words\n", static_cast<long long>(result.text.size()),
                static_cast<long long>(spans.size()));
    std::printf("find the words      %8.2f ms\n", mark);
    std::printf("fill and mark       %8.2f ms\n", paint);
    std::printf("and lay out (448px) %8.2f ms\n", layout);
    std::printf("move the highlight  %8.3f ms\n", tab);
    return 0;
}
