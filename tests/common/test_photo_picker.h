#pragma once

#include "platform/photo_picker.h"

#include <QFile>
#include <QStringList>

namespace tovira::test {

// The picture picker of a machine without a camera: the library hands out the files a test
// queues (an empty entry is a cancel); the camera fails as the desktop picker does.
class TestPhotoPicker : public PhotoPicker {
public:
    using PhotoPicker::PhotoPicker;

    QStringList library;
    bool hasCamera = false;
    QList<Options> asked;

    QCoro::Task<std::optional<QString>> pick(bool camera, Options options) override {
        asked.append(options);
        if (camera && !hasCamera)
            throw PhotoPickError(QStringLiteral("no camera found"));
        if (library.isEmpty() || library.first().isEmpty()) {
            if (!library.isEmpty())
                library.removeFirst();
            co_return std::nullopt;
        }
        co_return library.takeFirst();
    }
};

} // namespace tovira::test
