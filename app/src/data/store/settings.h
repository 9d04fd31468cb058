#pragma once

#include "data/json_writer.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <optional>

namespace tovira {

// The user's settings. Immutable: a change makes a new record.
struct Settings {
    QStringList courses{QStringLiteral("pt")};
    bool notify = true;
    int startHour = 9;
    int endHour = 18;
    int intervalMin = 15;
    bool quizMode = true;
    QString ui = QStringLiteral("en");

    // A missing key, a null or a value of the wrong JSON type takes the default; a course that
    // is not a course code is dropped.
    [[nodiscard]] static Settings fromJson(const QJsonObject& object);
    // The seven keys in their documented order.
    [[nodiscard]] OrderedObject toJson() const;
    [[nodiscard]] Settings copyWith(std::optional<QStringList> courses = {}, std::optional<bool> notify = {},
                                    std::optional<int> startHour = {}, std::optional<int> endHour = {},
                                    std::optional<int> intervalMin = {}, std::optional<bool> quizMode = {},
                                    std::optional<QString> ui = {}) const;
    // The first course, or "pt" when there is none.
    [[nodiscard]] QString primaryCourse() const;

    bool operator==(const Settings&) const = default;
};

// A course code as files may hold it: two lower-case ASCII letters. Anything else could change
// a request's query or a file's name, so it is dropped where it is read.
[[nodiscard]] bool isCourseCode(const QString& code);

// The current settings; every saved change is announced at once.
class SettingsNotifier : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] const Settings& value() const { return m_value; }
    void set(const Settings& value);

Q_SIGNALS:
    void changed();

private:
    Settings m_value;
};

SettingsNotifier& settingsNotifier();
[[nodiscard]] inline const Settings& settings() {
    return settingsNotifier().value();
}

// Reads "tv_settings.json" once at start; anything but a JSON object leaves the defaults.
void loadSettings();
// Announces the new record, then writes it.
void saveSettings(const Settings& settings);

} // namespace tovira
