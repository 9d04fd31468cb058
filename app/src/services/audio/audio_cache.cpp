/*
 * Turns names into files of the platform cache folder, and reads, writes, totals and clears those
 * files. Each name gets the prefix and is reduced to safe characters. Speech names come from a
 * hash that is the same in every run, so a phrase heard before finds its file. Writes go through a
 * temporary that replaces the file only when the write is complete.
 */
#include "audio_cache.h"

#include "audio.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tovira::audio {

namespace {

const QString kPrefix = QStringLiteral("audio_");

std::optional<QString> cacheDir() {
    static std::optional<QString> dir;
    if (!dir) {
        const QString path = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (!path.isEmpty() && QDir().mkpath(path))
            dir = path;
    }
    return dir;
}

QFileInfoList cachedFiles() {
    const std::optional<QString> dir = cacheDir();
    if (!dir)
        return {};
    // Only regular files with the prefix count, and symlinks are excluded, so other contents of
    // the shared cache folder are neither counted nor deleted.
    return QDir(*dir).entryInfoList({kPrefix + u'*'}, QDir::Files | QDir::NoSymLinks);
}

// FNV-1a, 64 bits: small, and unlike qHash not seeded per process.
quint64 fnv1a(const QByteArray& bytes) {
    // These are FNV-1a's offset basis and prime; other values would rename every cached speech
    // file.
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : bytes) {
        hash ^= quint8(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool isKept(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'.' ||
           c == U'_' || c == U'-';
}

} // namespace

std::optional<QString> _cacheFile(const QString& name) {
    const std::optional<QString> dir = cacheDir();
    if (!dir)
        return std::nullopt;
    return *dir + u'/' + kPrefix + _sanitise(name);
}

QString _sanitise(const QString& name) {
    QString out;
    // Works per code point, so a character outside the BMP, which takes two UTF-16 units, still
    // becomes a single '_'.
    for (const char32_t c : name.toUcs4())
        out.append(QLatin1Char(isKept(c) ? char(c) : '_'));
    return out;
}

QString _speechName(const QString& text, const QString& course) {
    return QStringLiteral("tts_%1_%2.mp3").arg(course, QString::number(fnv1a(text.toUtf8())));
}

bool _isPresent(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

bool _store(const QString& path, const QByteArray& bytes) {
    // Through a temporary: a half-written file would count as present and never be fetched again.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

qint64 audioCacheBytes() {
    qint64 total = 0;
    for (const QFileInfo& file : cachedFiles())
        total += file.size();
    return total;
}

void clearAudioCache() {
    for (const QFileInfo& file : cachedFiles())
        if (!QFile::remove(file.filePath()))
            return;
}

} // namespace tovira::audio
