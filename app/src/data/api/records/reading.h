#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The reader's records. Plain text fields must be texts or null when present; another kind throws
// RecordTypeError.
namespace tovira::api {

// One analysed word of a text.
struct ReadWord {
    // The form found in the text, matched without regard to case.
    QString surface{};
    QString lemma{};
    QString gloss{};
    std::optional<QString> pos{};
    // "new", "in_deck" or "known".
    QString status = QStringLiteral("new");
    // A recorded pronunciation, named under the public audio base URL.
    std::optional<QString> audio{};

    [[nodiscard]] static ReadWord fromJson(const QJsonObject& object);
    [[nodiscard]] bool isNew() const { return status == u"new"; }
    bool operator==(const ReadWord&) const = default;
};

// The analysis of a text: the text as the server returns it, its words and their counts.
struct ReadResult {
    QString text{};
    QList<ReadWord> words{};
    int newCount = 0;
    int inDeckCount = 0;
    int knownCount = 0;

    [[nodiscard]] static ReadResult fromJson(const QJsonObject& object);
    bool operator==(const ReadResult&) const = default;
};

} // namespace tovira::api
