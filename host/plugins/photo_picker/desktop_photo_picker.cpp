#include "desktop_photo_picker.h"

#include "data/later_ptr.h"
#include "data/next_emission.h"
#include "plugins/media/media_module.h"

#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace tovira::host {

namespace {

// The picture as the options ask: at most maxWidth wide, proportions kept, JPEG of the quality.
QString keep(const QImage& image, const PhotoPicker::Options& options) {
    const QImage scaled = image.width() > options.maxWidth
                              ? image.scaledToWidth(options.maxWidth, Qt::SmoothTransformation)
                              : image;
    QTemporaryFile file(QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
                        QStringLiteral("/tovira-picture-XXXXXX.jpg"));
    file.setAutoRemove(false);
    if (!file.open() || !scaled.save(&file, "JPEG", options.quality))
        throw PhotoPickError(QStringLiteral("the picture could not be stored"));
    return file.fileName();
}

QCoro::Task<std::optional<QImage>> fromLibrary() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    // Lives until its answer has been read: a dialog deleted when it closes would be gone
    // before the awaiting code runs, and the wait for it would never end.
    LaterPtr<QFileDialog> dialog(
        new QFileDialog(nullptr, QStringLiteral("Choose a picture"),
                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                        QStringLiteral("Pictures (%1)").arg(patterns.join(u' '))));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->open();
    co_await nextEmission(dialog.get(), &QDialog::finished);
    if (dialog->result() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    const QString path = dialog->selectedFiles().first();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw PhotoPickError(QStringLiteral("the file is not a picture this app can read"));
    co_return image;
}

QCoro::Task<std::optional<QImage>> fromCamera() {
    const MediaModule* media = mediaModule();
    if (!media)
        throw PhotoPickError(QStringLiteral("the camera cannot be used on this system"));
    co_return co_await media->takePicture();
}

} // namespace

QCoro::Task<std::optional<QString>> DesktopPhotoPicker::pick(bool camera, Options options) {
    // Not one conditional expression with an await in each branch: GCC 12 hands back a
    // destroyed picture from it.
    std::optional<QImage> image;
    if (camera)
        image = co_await fromCamera();
    else
        image = co_await fromLibrary();
    if (!image)
        co_return std::nullopt;
    co_return keep(*image, options);
}

} // namespace tovira::host
