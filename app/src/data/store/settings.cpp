/*
 * Converts the settings record to and from its JSON file and holds the current record in one
 * process-wide notifier. fromJson starts from the defaults and replaces a field only when its key
 * holds a value of the right type. toJson writes the keys in a fixed order. Both loadSettings and
 * saveSettings go through SettingsNotifier::set, which emits changed only when the record actually
 * differs.
 */
#include "settings.h"

#include "data/json_text.h"
#include "files.h"

#include <QJsonArray>
#include <algorithm>

namespace tovira {

namespace {

const QString kSettingsFile = QStringLiteral("tv_settings.json");

void readInt(const QJsonObject& o, const char* key, int& field) {
    // jsonInt decides which values count as integers; when it returns none, the field keeps its
    // default.
    if (const auto v = jsonInt(o.value(QLatin1String(key))))
        field = *v;
}

void readBool(const QJsonObject& o, const char* key, bool& field) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isBool())
        field = v.toBool();
}

} // namespace

Settings Settings::fromJson(const QJsonObject& o) {
    Settings s;
    if (const QJsonValue courses = o.value(QLatin1String("courses")); courses.isArray()) {
        // The default "pt" is cleared only when an array is present, so an array such as ["PT",
        // "por"] leaves no courses, and primaryCourse then falls back to "pt".
        s.courses.clear();
        for (const QJsonValue& c : courses.toArray())
            if (const QString code = jsonText(c); isCourseCode(code))
                s.courses.append(code);
    }
    readBool(o, "notify", s.notify);
    readInt(o, "startHour", s.startHour);
    readInt(o, "endHour", s.endHour);
    readInt(o, "intervalMin", s.intervalMin);
    readBool(o, "quizMode", s.quizMode);
    if (const QJsonValue ui = o.value(QLatin1String("ui")); ui.isString())
        s.ui = ui.toString();
    return s;
}

OrderedObject Settings::toJson() const {
    return OrderedObject()
        .add(u"courses", QJsonArray::fromStringList(courses))
        .add(u"notify", notify)
        .add(u"startHour", startHour)
        .add(u"endHour", endHour)
        .add(u"intervalMin", intervalMin)
        .add(u"quizMode", quizMode)
        .add(u"ui", ui);
}

Settings Settings::copyWith(std::optional<QStringList> courses_, std::optional<bool> notify_,
                            std::optional<int> startHour_, std::optional<int> endHour_,
                            std::optional<int> intervalMin_, std::optional<bool> quizMode_,
                            std::optional<QString> ui_) const {
    // Each argument left empty keeps the current field; for example, copyWith({}, false) changes
    // only notify.
    Settings s = *this;
    s.courses = courses_.value_or(courses);
    s.notify = notify_.value_or(notify);
    s.startHour = startHour_.value_or(startHour);
    s.endHour = endHour_.value_or(endHour);
    s.intervalMin = intervalMin_.value_or(intervalMin);
    s.quizMode = quizMode_.value_or(quizMode);
    s.ui = ui_.value_or(ui);
    return s;
}

QString Settings::primaryCourse() const {
    return courses.isEmpty() ? QStringLiteral("pt") : courses.first();
}

bool isCourseCode(const QString& code) {
    // Only the characters 'a' to 'z' pass, so "pt" is accepted while "PT", "pt1" and accented
    // letters are rejected.
    return code.size() == 2 &&
           std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}

void SettingsNotifier::set(const Settings& value) {
    // Setting an equal record emits nothing, so saving unchanged settings does not make listeners
    // load again.
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT changed();
}

SettingsNotifier& settingsNotifier() {
    static SettingsNotifier notifier;
    return notifier;
}

void loadSettings() {
    const auto value = store::_readJson(kSettingsFile);
    if (value && value->isObject())
        settingsNotifier().set(Settings::fromJson(value->toObject()));
}

void saveSettings(const Settings& settings) {
    settingsNotifier().set(settings);
    // The write result is ignored, so the in-memory record stays changed even when the file is not
    // written.
    store::_writeText(kSettingsFile, settings.toJson().text());
}

} // namespace tovira
