/*
 * Builds the settings page's display texts and reads its choices. None of these functions keeps
 * state. They turn counts, bytes and a token into lines, read the number at the start of an option
 * label, toggle a course list, and map interface language codes to names and back.
 */
#include "settings_options.h"

namespace tovira::settings_options {

// A missing token and an empty one both read "Not paired". Otherwise at most eight characters of
// the token are shown.
QString deviceLine(const std::optional<QString>& token) {
    if (!token || token->isEmpty())
        return QStringLiteral("Not paired");
    return QStringLiteral("Paired · ") + token->left(8) + QStringLiteral("…");
}

QString waitingLine(int answers) {
    if (answers <= 0)
        return {};
    // The suffix is empty only for exactly one answer: 1 gives "1 answer…" and 3 gives "3
    // answers…".
    return QStringLiteral("%1 answer%2 waiting to sync").arg(answers).arg(answers == 1 ? "" : "s");
}

QString earlierLine(int answers) {
    if (answers <= 0)
        return {};
    return QStringLiteral("%1 of them %2 given before this device was paired again.")
        .arg(answers)
        .arg(answers == 1 ? "was" : "were");
}

// Divides by 1024 twice: 1572864 bytes gives "1.5 MB".
QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / 1024.0 / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

std::optional<int> leadingNumber(const QString& option) {
    qsizetype end = 0;
    // Only ASCII digits count, so digits from other scripts end the number. "6:00" stops at the
    // colon and gives 6. "min" leaves an empty prefix, which toInt rejects, so the result is
    // nullopt.
    while (end < option.size() && option.at(end).isDigit() && option.at(end).unicode() < 128)
        ++end;
    bool ok = false;
    const int number = option.left(end).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// The list is taken by value and returned changed. A course that is present in a one-item list
// stays, so the list is never left empty by a toggle.
QStringList toggledCourse(QStringList courses, const QString& code) {
    if (!courses.contains(code))
        courses.append(code);
    else if (courses.size() >= 2)
        courses.removeAll(code);
    return courses;
}

// Any code other than "ru" and "pt", an empty one included, maps to English.
QString languageName(const QString& ui) {
    if (ui == u"ru")
        return QStringLiteral("Русский");
    if (ui == u"pt")
        return QStringLiteral("Português");
    return QStringLiteral("English");
}

// The reverse of languageName: any name it does not know gives "en".
QString languageCode(const QString& name) {
    if (name == u"Русский")
        return QStringLiteral("ru");
    if (name == u"Português")
        return QStringLiteral("pt");
    return QStringLiteral("en");
}

} // namespace tovira::settings_options
