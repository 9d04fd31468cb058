/*
 * Defines the table of player and recorder constructors and the camera capture function, and the
 * C-linkage entry function that returns its address. A loader can therefore find the table by name
 * with dlsym. The table is a static object, so the returned pointer stays valid while the library
 * is loaded.
 */
#include "media_module.h"

#include "plugins/audio_playback/media_audio_player.h"
#include "plugins/audio_recording/media_audio_recorder.h"
#include "plugins/photo_picker/camera_dialog.h"

namespace {

const tovira::host::MediaModule kModule{
    [](QObject* parent) -> tovira::AudioPlayer* { return new tovira::host::MediaAudioPlayer(parent); },
    [](QObject* parent) -> tovira::AudioRecorder* { return new tovira::host::MediaAudioRecorder(parent); },
    &tovira::host::takeCameraPicture,
};

} // namespace

extern "C" Q_DECL_EXPORT const tovira::host::MediaModule* tovira_media_module() {
    return &kModule;
}
