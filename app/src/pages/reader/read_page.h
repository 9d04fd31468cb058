#pragma once

#include "data/api/records/reading.h"
#include "reader_body.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QTextDocument>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tovira {

// The reader: a pasted or photographed Portuguese text analysed by the server and shown again
// with each word marked by where it stands in the learner's deck, and the sheet of one word,
// from which a new word goes into the deck. Nothing is kept once the screen is left.
class ReadPage : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ReadPageController)
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(int newCount READ newCount NOTIFY changed)
    Q_PROPERTY(int inDeckCount READ inDeckCount NOTIFY changed)
    Q_PROPERTY(int knownCount READ knownCount NOTIFY changed)
    Q_PROPERTY(int markedCount READ markedCount NOTIFY changed)
    Q_PROPERTY(int currentWord READ currentWord NOTIFY currentChanged)
    Q_PROPERTY(int currentStart READ currentStart NOTIFY currentChanged)
    Q_PROPERTY(QString currentDescription READ currentDescription NOTIFY currentChanged)
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetLemma READ sheetLemma NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetPos READ sheetPos NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetGloss READ sheetGloss NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetEnding READ sheetEnding NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetNote READ sheetNote NOTIFY sheetChanged)
public:
    static constexpr int kMaxLength = 4000;

    explicit ReadPage(QObject* parent = nullptr);

    [[nodiscard]] QString input() const { return m_input; }
    // Longer texts are cut to the limit.
    void setInput(const QString& input);
    [[nodiscard]] int maxLength() const { return kMaxLength; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString error() const { return m_error.value_or(QString()); }
    [[nodiscard]] bool hasResult() const { return m_result.has_value(); }
    [[nodiscard]] const std::optional<api::ReadResult>& result() const { return m_result; }
    [[nodiscard]] int newCount() const { return m_result ? m_result->newCount : 0; }
    [[nodiscard]] int inDeckCount() const { return m_result ? m_result->inDeckCount : 0; }
    [[nodiscard]] int knownCount() const { return m_result ? m_result->knownCount : 0; }

    // The marked stretches of the body, in text order, and the one the keyboard is on (-1: none).
    [[nodiscard]] const QList<reader::MarkedSpan>& spans() const { return m_spans; }
    [[nodiscard]] int markedCount() const { return int(m_spans.size()); }
    [[nodiscard]] int currentWord() const { return m_current; }
    [[nodiscard]] int currentStart() const;
    // The current word as the text has it, and its status in words: what a screen reader says.
    [[nodiscard]] QString currentDescription() const;
    // The word a marked span stands for.
    [[nodiscard]] std::optional<api::ReadWord> wordOf(int span) const;

    [[nodiscard]] bool sheetOpen() const { return m_sheet.has_value(); }
    [[nodiscard]] QString sheetLemma() const { return m_sheet ? m_sheet->word.lemma : QString(); }
    [[nodiscard]] QString sheetPos() const {
        return m_sheet ? m_sheet->word.pos.value_or(QString()) : QString();
    }
    [[nodiscard]] QString sheetGloss() const { return m_sheet ? m_sheet->word.gloss : QString(); }
    // How the sheet ends: "message", "learn" (the add button), "known" or "inDeck"; "" when closed.
    [[nodiscard]] QString sheetEnding() const;
    // The line the sheet ends with, when its ending is not the button.
    [[nodiscard]] QString sheetNote() const;

    // The body's text document: the page fills and marks it.
    Q_INVOKABLE void attachBody(QQuickTextDocument* body);
    void setBodyDocument(QTextDocument* body);
    // The marked span at a position of the body's text, or -1.
    Q_INVOKABLE [[nodiscard]] int spanAt(int position) const;

    Q_INVOKABLE void run();
    Q_INVOKABLE void fromPhoto(bool camera);
    // Moves the keyboard's word forward or back; false when it would leave the marked words.
    Q_INVOKABLE bool nextWord();
    Q_INVOKABLE bool previousWord();
    Q_INVOKABLE void openWord(int span);
    Q_INVOKABLE void openCurrent() { openWord(m_current); }
    Q_INVOKABLE void closeSheet();
    Q_INVOKABLE void add();
    Q_INVOKABLE void speak();

Q_SIGNALS:
    void changed();
    void inputChanged();
    void currentChanged();
    void sheetChanged();

private:
    struct Sheet {
        api::ReadWord word;
        std::optional<QString> message;
    };

    QCoro::Task<> _run(QString text);
    QCoro::Task<> _fromPhoto(bool camera);
    QCoro::Task<> _add();
    void _setResult(api::ReadResult result);
    void _setCurrent(int span);
    void _repaint();

    QString m_input;
    std::optional<api::ReadResult> m_result;
    bool m_busy = false;
    std::optional<QString> m_error;
    QList<reader::MarkedSpan> m_spans;
    int m_current = -1;
    std::optional<Sheet> m_sheet;
    // Counts the sheets opened, so an answer for a sheet that was closed meanwhile is dropped.
    quint64 m_sheetTicket = 0;
    QPointer<QTextDocument> m_body;
};

} // namespace tovira
