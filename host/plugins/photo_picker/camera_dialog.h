#pragma once

#include <QCameraDevice>
#include <QCoroTask>
#include <QDialog>
#include <QImage>
#include <optional>

class QCamera;
class QImageCapture;

namespace tovira::host {

// Shows what the camera sees and takes one picture: accepted with the picture, rejected when the
// user cancels or the camera fails (error() then says why).
class CameraDialog : public QDialog {
    Q_OBJECT
public:
    explicit CameraDialog(const QCameraDevice& device, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<QImage> picture() const { return m_picture; }
    [[nodiscard]] QString error() const { return m_error; }

private:
    QCamera* m_camera = nullptr;
    QImageCapture* m_capture = nullptr;
    std::optional<QImage> m_picture;
    QString m_error;
};

// A picture from the first camera through the dialog, or none when the user cancels. Throws
// PhotoPickError when there is no camera or it fails.
QCoro::Task<std::optional<QImage>> takeCameraPicture();

} // namespace tovira::host
