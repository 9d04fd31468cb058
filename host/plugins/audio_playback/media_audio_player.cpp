/*
 * Plays one sound at a time through a single QMediaPlayer that is built on the first play with a
 * sound device and reused afterwards. Until then, stop and setPlaybackRate do nothing.
 */
#include "media_audio_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>

namespace tovira::host {

MediaAudioPlayer::MediaAudioPlayer(QObject* parent)
    : AudioPlayer(parent) {}

MediaAudioPlayer::~MediaAudioPlayer() = default;

void MediaAudioPlayer::stop() {
    if (m_player)
        m_player->stop();
}

bool MediaAudioPlayer::play(const QUrl& source) {
    // Without a sound device the media back end would play into nothing and call it success.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    if (!m_player) {
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
    }
    // The device is set again on every play, so the sound follows any change of the default output
    // since the last one.
    m_output->setDevice(device);
    m_player->setSource(source);
    m_player->play();
    return m_player->error() == QMediaPlayer::NoError;
}

void MediaAudioPlayer::setPlaybackRate(double rate) {
    if (m_player)
        m_player->setPlaybackRate(rate);
}

} // namespace tovira::host
