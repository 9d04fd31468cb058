/*
 * Finds where the analysed words sit in a text and draws them in a single QTextDocument. markWords
 * cuts the text into runs of non-space characters, reduces each run with wordKey and keeps the
 * runs whose key matches a word's lower-cased surface. paintBody fills the document, gives all of
 * it the line height and the text colour, and then formats each span by its word's status.
 * moveHighlight reformats only two spans, so it must get the same result and spans the document
 * was last painted from.
 */
#include "reader_body.h"

#include "theme/theme.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace tovira::reader {

namespace {

// A percentage of the normal line height, used with ProportionalHeight: 190 spaces lines at almost
// twice the usual distance.
constexpr qreal kLineHeightPercent = 190;

// Words with status "new" or "in_deck" keep the text colour and get an underline in their status
// colour. Any other status, an unknown one included, is drawn muted with no underline.
QTextCharFormat spanFormat(const api::ReadWord& word, bool current, const BodyColours& colours) {
    QTextCharFormat format;
    if (word.status == u"new" || word.status == u"in_deck") {
        format.setForeground(colours.text);
        format.setFontUnderline(true);
        format.setUnderlineColor(word.status == u"new" ? colours.fresh : colours.inDeck);
    } else {
        format.setForeground(colours.muted);
        format.setFontUnderline(false);
    }
    // Only the keyboard's word has a background: the view paints any brush set, an empty one black.
    if (current)
        format.setBackground(colours.current);
    return format;
}

void formatSpan(QTextDocument& document, const api::ReadResult& result, const MarkedSpan& span, bool current,
                const BodyColours& colours) {
    // The cursor selects from start to start + length and replaces the character format there.
    // span.word must be a valid index into result.words, because at() is used.
    QTextCursor cursor(&document);
    cursor.setPosition(span.start);
    cursor.setPosition(span.start + span.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(spanFormat(result.words.at(span.word), current, colours));
}

} // namespace

// Removes every character that is not a letter, a combining mark, an ASCII apostrophe or a hyphen,
// then lower-cases the rest: "«Olá!»" gives "olá". A run of punctuation alone gives an empty key.
QString wordKey(const QString& run) {
    static const QRegularExpression notWordPart(QStringLiteral("[^\\p{L}\\p{M}'-]"));
    QString key = run;
    key.remove(notWordPart);
    return key.toLower();
}

QList<MarkedSpan> markWords(const api::ReadResult& result) {
    QHash<QString, int> lookup;
    // QHash::insert replaces an existing key, so among words with the same lower-cased surface the
    // last one in the list is the one that stays.
    for (int i = 0; i < result.words.size(); ++i)
        lookup.insert(result.words.at(i).surface.toLower(), i);

    static const QRegularExpression run(QStringLiteral("\\S+"),
                                        QRegularExpression::UseUnicodePropertiesOption);
    QList<MarkedSpan> spans;
    // Each span covers the whole run, punctuation included: in "Olá, mundo" the run "Olá," gives
    // start 0, length 4 and the key "olá".
    for (auto it = run.globalMatch(result.text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString key = wordKey(match.captured());
        // Runs with nothing left after wordKey, such as "—", can match no word.
        if (key.isEmpty())
            continue;
        if (const auto found = lookup.constFind(key); found != lookup.cend())
            spans.append({int(match.capturedStart()), int(match.capturedLength()), *found});
    }
    return spans;
}

// The highlight is the accent colour at 28% opacity, so the word's text stays readable through it.
// The values are given in the order of BodyColours' fields.
BodyColours themeColours() {
    QColor current = theme::kAccent();
    current.setAlphaF(0.28f);
    return {theme::kText(), theme::kMuted(), theme::kRed(), theme::kAccent2(), current};
}

void paintBody(QTextDocument& document, const api::ReadResult& result, const QList<MarkedSpan>& spans,
               int current, const BodyColours& colours) {
    // setPlainText removes all earlier formatting, so each paint starts clean. The block format is
    // merged into the existing one, which keeps its other block settings.
    document.setPlainText(result.text);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(block);
    QTextCharFormat plain;
    plain.setForeground(colours.text);
    all.setCharFormat(plain);
    // Each span is compared with `current`, so -1 or an index past the end highlights no span.
    for (int i = 0; i < spans.size(); ++i)
        formatSpan(document, result, spans.at(i), i == current, colours);
}

void moveHighlight(QTextDocument& document, const api::ReadResult& result, const QList<MarkedSpan>& spans,
                   int from, int to, const BodyColours& colours) {
    // Indexes out of range, such as -1 when nothing was highlighted, are skipped. `from` is
    // cleared before `to` is set, so from == to ends up highlighted.
    if (from >= 0 && from < spans.size())
        formatSpan(document, result, spans.at(from), false, colours);
    if (to >= 0 && to < spans.size())
        formatSpan(document, result, spans.at(to), true, colours);
}

} // namespace tovira::reader
