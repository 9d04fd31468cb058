#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

// The app's voice: card audio and the server's speech for any text, both kept in the cache folder
// so that a sound heard once plays again without a connection. No operation ever throws; each
// answers a plain result.
namespace tovira::audio {

// Speaks the text in the course's language ("pt" or "en"); true when it was played.
QCoro::Task<bool> speak(QString text, QString course, bool slow = false);
// Plays the audio file at the URL; true when it was played.
QCoro::Task<bool> playAudio(QString url, bool slow = false);
// Downloads, one after the other, every listed file not yet cached; answers how many it got.
QCoro::Task<int> prefetchAudio(QStringList urls);
// The audio of the first 60 cards with audio of each course's cached deck, courses in the
// order of the settings: what a synchronisation prefetches.
[[nodiscard]] QStringList deckAudioUrls();

// The bytes the audio cache holds; 0 when it cannot be read.
[[nodiscard]] qint64 audioCacheBytes();
// Deletes the audio cache's files; stops quietly at the first one that cannot be deleted.
void clearAudioCache();

} // namespace tovira::audio
