#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// The coach's records. Their text fields must be texts or null when present; another kind throws
// RecordTypeError.
namespace tovira::api {

// One scene the coach can play.
struct Scenario {
    // Sent back to the server to open the scene.
    QString key{};
    QString label{};
    // The scene's opening line.
    QString open{};

    [[nodiscard]] static Scenario fromJson(const QJsonObject& object);
    // The object elements of the "scenarios" array; scenes without a key are dropped.
    [[nodiscard]] static QList<Scenario> listFromJson(const QJsonValue& value);
    bool operator==(const Scenario&) const = default;
};

// The coach's next line and the correction of the learner's last one (empty when none).
struct CoachTurn {
    QString reply{};
    QString note{};

    [[nodiscard]] static CoachTurn fromJson(const QJsonObject& object);
    bool operator==(const CoachTurn&) const = default;
};

} // namespace tovira::api
