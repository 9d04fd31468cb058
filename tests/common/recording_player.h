#pragma once

#include "platform/audio_player.h"

#include <QFileInfo>
#include <QStringList>

namespace tovira::test {

// Stands in for the sound device this machine lacks: notes every call in order, local files by
// their name.
class RecordingPlayer : public AudioPlayer {
public:
    using AudioPlayer::AudioPlayer;

    QStringList calls;
    bool starts = true;

    void stop() override { calls.append(QStringLiteral("stop")); }
    bool play(const QUrl& source) override {
        calls.append(QStringLiteral("play ") +
                     (source.isLocalFile() ? QFileInfo(source.toLocalFile()).fileName() : source.toString()));
        return starts;
    }
    void setPlaybackRate(double rate) override {
        calls.append(QStringLiteral("rate ") + QString::number(rate));
    }
};

} // namespace tovira::test
