#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The texts and choices of the settings page, apart from the page so they can be checked alone.
namespace tovira::settings_options {

// "Paired · " and the token's first eight characters (all of a shorter one) and "…", or
// "Not paired". Never more of the token.
[[nodiscard]] QString deviceLine(const std::optional<QString>& token);
// "1 answer waiting to sync", "3 answers waiting to sync"; empty for none.
[[nodiscard]] QString waitingLine(int answers);
// Under the waiting line, the answers given before the device was paired again: "1 of them was
// given …", "2 of them were given …"; empty for none.
[[nodiscard]] QString earlierLine(int answers);
// Bytes as megabytes with one decimal: "0.0 MB".
[[nodiscard]] QString megabytes(qint64 bytes);
// The whole number an option starts with ("120 min", "6:00"); none when it starts with none.
[[nodiscard]] std::optional<int> leadingNumber(const QString& option);
// The courses after a tap on a chip: a missing course is appended; a present one is removed
// unless it is the last.
[[nodiscard]] QStringList toggledCourse(QStringList courses, const QString& code);
// The interface language's name ("English" for anything unknown) and the code of a name.
[[nodiscard]] QString languageName(const QString& ui);
[[nodiscard]] QString languageCode(const QString& name);

} // namespace tovira::settings_options
