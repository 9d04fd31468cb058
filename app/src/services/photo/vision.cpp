/*
 * Gets pictures from the platform picker and keeps at most one image per card in the app-data
 * folder. pickPhoto asks the plug-in registered under the file-open-panels name. cardImagePath
 * turns a card id into its file path; saveCardImage fills that path with a picked file, and
 * cardImage and removeCardImage look it up. encodePhoto gives any file's bytes as Base64 text.
 */
#include "vision.h"

#include "platform/photo_picker.h"
#include "platform/plugin_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace tovira::vision {

QCoro::Task<std::optional<QString>> pickPhoto(bool camera) {
    auto* picker =
        PluginRegistry::instance().get<PhotoPicker>(QString::fromLatin1(plugin_names::fileOpenPanels));
    if (!picker)
        throw PhotoPickError(QStringLiteral("no picture picker"));
    co_return co_await picker->pick(camera, PhotoPicker::Options{});
}

QString encodePhoto(const QString& file) {
    QFile in(file);
    // An unreadable file gives an empty string, just as an empty file does.
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(in.readAll().toBase64());
}

QString cardImagePath(const QString& cardId) {
    // Matches UTF-16 units, so the id "a/b c" gives card_a_b_c.jpg, and a character outside the
    // BMP becomes two '_'.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString safe = cardId;
    safe.replace(unsafe, QStringLiteral("_"));
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/card_") +
           safe + QStringLiteral(".jpg");
}

std::optional<QString> cardImage(const QString& cardId) {
    const QString path = cardImagePath(cardId);
    if (!QFile::exists(path))
        return std::nullopt;
    return path;
}

std::optional<QString> saveCardImage(const QString& cardId, const QString& picked) {
    QFile in(picked);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString path = cardImagePath(cardId);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return std::nullopt;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        // A failed read or write discards the temporary, which leaves any earlier image at the
        // path untouched.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return std::nullopt;
        }
    }
    if (in.error() != QFileDevice::NoError || !out.commit())
        return std::nullopt;
    return path;
}

void removeCardImage(const QString& cardId) {
    if (const auto path = cardImage(cardId))
        QFile::remove(*path);
}

} // namespace tovira::vision
