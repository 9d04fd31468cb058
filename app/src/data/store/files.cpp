/*
 * Maps store file names to paths in one application-data folder, reads each file as a single JSON
 * value and writes it back whole through an atomic save. A file that exists but cannot be decoded
 * has its path marked in a process-wide set. The next write to that name first renames the bad
 * file to ".corrupt", so the replacement does not destroy it. _readJson joins the thread-free
 * _readJsonAt with _noteRead, and both write helpers pass through keepUnreadable before QSaveFile
 * commits.
 */
#include "files.h"

#include "data/json_writer.h"
#include "data/log_categories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

namespace tovira::store {

namespace {

std::optional<QString> storageDir() {
    // The folder is cached only after mkpath succeeds, so an empty cache means a first call or an
    // earlier failure, and a failed lookup is tried again on the next call.
    static QString cached;
    if (!cached.isEmpty())
        return cached;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return std::nullopt;
    cached = dir;
    return cached;
}

// Paths of files that exist but could not be read this run.
QSet<QString>& unreadable() {
    static QSet<QString> paths;
    return paths;
}

// Moves a file that could not be read out of the way of the one about to replace it.
void keepUnreadable(const QString& path) {
    // Only a path marked unreadable this run is moved, and the mark is dropped first, so one
    // failed read causes at most one move; a file deleted since the read is left alone.
    if (!unreadable().remove(path) || !QFile::exists(path))
        return;
    const QString aside = path + QStringLiteral(".corrupt");
    // The older ".corrupt" copy is removed first because QFile::rename does not overwrite an
    // existing file, so only the latest bad file is kept.
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        qCWarning(lcStore).noquote() << "could not read" << path << "- kept it as" << aside;
    else
        qCWarning(lcStore).noquote() << "could not read" << path << "nor move it aside";
}

} // namespace

std::optional<QString> _file(const QString& name) {
    const auto dir = storageDir();
    if (!dir)
        return std::nullopt;
    return *dir + u'/' + name;
}

std::optional<QJsonValue> _readJson(const QString& name) {
    const auto path = _file(name);
    if (!path)
        return std::nullopt;
    JsonRead read = _readJsonAt(*path);
    _noteRead(*path, read.exists, read.value.has_value());
    return std::move(read.value);
}

JsonRead _readJsonAt(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {.exists = true, .value = std::nullopt};
    // Wrapped in an array so that a file holding a plain value ("light", 3, null) decodes too.
    const QByteArray text = "[" + file.readAll() + "]";
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // The size check rejects text that held more than one value: a file containing 1,2 becomes
    // [1,2] with two elements, and an empty file becomes [] with none.
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return {.exists = true, .value = std::nullopt};
    return {.exists = true, .value = doc.array().first()};
}

void _noteRead(const QString& path, bool exists, bool decoded) {
    // A missing file changes no mark, and a good read clears the mark, so a file repaired by hand
    // is not moved aside later.
    if (!exists)
        return;
    if (decoded)
        unreadable().remove(path);
    else
        unreadable().insert(path);
}

bool _writeJson(const QString& name, const QJsonValue& value) {
    return _writeText(name, jsonBytes(value));
}

bool _writeText(const QString& name, const QByteArray& json) {
    const auto path = _file(name);
    if (!path)
        return false;
    // This runs before QSaveFile opens, so an unreadable original is renamed aside rather than
    // overwritten when the new file commits.
    keepUnreadable(*path);
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(json);
    // If the write or the final rename fails, commit returns false and the old file stays in
    // place.
    return file.commit();
}

bool _removeFile(const QString& name) {
    const auto path = _file(name);
    // A file that is already absent counts as removed, while a missing folder counts as a failure.
    return path && (!QFile::exists(*path) || QFile::remove(*path));
}

} // namespace tovira::store
