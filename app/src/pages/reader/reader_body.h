#pragma once

#include "data/api/records/reading.h"

#include <QColor>
#include <QList>
#include <QString>

class QTextDocument;

// The reader's body: which stretches of an analysed text are words of the analysis, and the one
// text document that shows them, so that even a long text stays a single laid-out item.
namespace tovira::reader {

// A stretch of the text that stands for one analysed word, punctuation around it included.
struct MarkedSpan {
    int start = 0;
    int length = 0;
    int word = 0; // index into the result's words
    bool operator==(const MarkedSpan&) const = default;
};

// The run without anything but letters, combining marks, the ASCII apostrophe and the hyphen,
// lower-cased: what a run of the text is looked up by.
[[nodiscard]] QString wordKey(const QString& run);

// Every run of non-space characters whose key is the lower-cased surface of a word, in text
// order. When two words share a lower-cased surface the later one wins.
[[nodiscard]] QList<MarkedSpan> markWords(const api::ReadResult& result);

// What marks each status: the underline colour (none for learned words) and the text colour.
struct BodyColours {
    QColor text;
    QColor muted;
    QColor fresh;  // new words' underline
    QColor inDeck; // in-deck words' underline
    QColor current;
};
[[nodiscard]] BodyColours themeColours();

// Fills the document with the text and marks each span by its word's status; `current` (an
// index into the spans, or -1) gets a highlight.
void paintBody(QTextDocument& document, const api::ReadResult& result, const QList<MarkedSpan>& spans,
               int current, const BodyColours& colours);
// Moves the highlight from one span to another without touching the rest of the document.
void moveHighlight(QTextDocument& document, const api::ReadResult& result, const QList<MarkedSpan>& spans,
                   int from, int to, const BodyColours& colours);

} // namespace tovira::reader
