#pragma once

#include "platform/audio_player.h"

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace tovira::host {

// One media player on the default sound device, created at the first sound.
class MediaAudioPlayer : public AudioPlayer {
    Q_OBJECT
public:
    explicit MediaAudioPlayer(QObject* parent = nullptr);
    ~MediaAudioPlayer() override;

    void stop() override;
    bool play(const QUrl& source) override;
    void setPlaybackRate(double rate) override;

private:
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

} // namespace tovira::host
