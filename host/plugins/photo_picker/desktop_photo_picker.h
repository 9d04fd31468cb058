#pragma once

#include "platform/photo_picker.h"

namespace tovira::host {

// Pictures on the desktop: the system's file chooser for the library (the desktop portal's where
// the platform theme offers it), and a capture dialog for the first camera. The picture is kept
// scaled and compressed as the options ask, in a temporary file.
class DesktopPhotoPicker : public PhotoPicker {
    Q_OBJECT
public:
    using PhotoPicker::PhotoPicker;
    QCoro::Task<std::optional<QString>> pick(bool camera, Options options) override;
};

} // namespace tovira::host
