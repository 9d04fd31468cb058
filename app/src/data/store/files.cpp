#include "files.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace tovira::store {

namespace {

std::optional<QString> storageDir() {
    static QString cached;
    if (!cached.isEmpty())
        return cached;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return std::nullopt;
    cached = dir;
    return cached;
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
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Wrapped in an array so that a file holding a plain value ("light", 3, null) decodes too.
    const QByteArray text = "[" + file.readAll() + "]";
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

bool _writeJson(const QString& name, const QJsonValue& value) {
    const auto path = _file(name);
    if (!path)
        return false;
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    text = text.mid(1, text.size() - 2);
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    return file.commit();
}

} // namespace tovira::store
