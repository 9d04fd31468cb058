#pragma once

#include <QCoroTask>
#include <QImage>
#include <optional>

class QObject;

namespace tovira {
class AudioPlayer;
class AudioRecorder;
} // namespace tovira

namespace tovira::host {

// The sound and camera plug-ins, in a library of their own that is loaded at their first use:
// the media back end and the sound server's client it brings cost start-up time and memory
// that most sessions never spend.
struct MediaModule {
    AudioPlayer* (*makePlayer)(QObject* parent);
    AudioRecorder* (*makeRecorder)(QObject* parent);
    // A picture from the first camera, or none when the user cancels. Throws PhotoPickError.
    QCoro::Task<std::optional<QImage>> (*takePicture)();
};

// The symbol the library's table is found by.
inline constexpr auto kMediaModuleEntry = "tovira_media_module";
using MediaModuleEntry = const MediaModule* (*)();

// Loads the library once; null when it cannot be loaded (logged), and on every call after.
const MediaModule* mediaModule();

} // namespace tovira::host
