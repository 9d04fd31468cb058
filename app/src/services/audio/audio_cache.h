#pragma once

// The audio cache: files named "audio_…" directly inside the platform's cache folder. Used by
// the audio module's own files.

#include <QByteArray>
#include <QString>
#include <optional>

namespace tovira::audio {

// The cache file for a name (not created here); none when the cache folder cannot be had, in
// which case it is looked up again on the next call.
[[nodiscard]] std::optional<QString> _cacheFile(const QString& name);
// Every character other than A-Z, a-z, 0-9, ".", "_" and "-" becomes one "_".
[[nodiscard]] QString _sanitise(const QString& name);
// The cache name of a text's speech; the same text gives the same name in every run.
[[nodiscard]] QString _speechName(const QString& text, const QString& course);
// A cache file counts only when it holds at least one byte.
[[nodiscard]] bool _isPresent(const QString& path);
// Replaces the file's content whole; false when it could not be written.
bool _store(const QString& path, const QByteArray& bytes);

} // namespace tovira::audio
