#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace tovira {

// The platform's microphone recorder: one recording at a time, into a file.
class AudioRecorder : public QObject {
    Q_OBJECT
public:
    // What a recording asks for. The voice filters stay off: the server hears the voice as it is.
    struct Settings {
        int bitRate = 64'000;
        int sampleRate = 44'100;
        int channels = 2;
        bool autoGain = false;
        bool echoCancellation = false;
        bool noiseSuppression = false;
    };

    using QObject::QObject;
    // Whether the app may record: on a desktop, whether there is a microphone at all.
    virtual QCoro::Task<bool> hasPermission() = 0;
    // Starts recording AAC-LC in an MPEG-4 file at `path`, replacing it; false when it cannot.
    virtual QCoro::Task<bool> start(QString path, Settings settings) = 0;
    // Stops the recording once the file is complete; the file's path, or none when nothing was
    // being recorded or nothing was written.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;
};

} // namespace tovira
