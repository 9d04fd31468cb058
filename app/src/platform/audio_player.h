#pragma once

#include <QObject>
#include <QUrl>

namespace tovira {

// The process's one audio player: it plays one sound at a time, and starting a sound stops the
// one before.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void stop() = 0;
    // Starts the source (a local file or a URL); false when it cannot start, for instance when
    // there is no sound device.
    virtual bool play(const QUrl& source) = 0;
    // 1.0 is normal speed; applies to the sound that is playing.
    virtual void setPlaybackRate(double rate) = 0;
};

} // namespace tovira
