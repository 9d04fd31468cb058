/*
 * Records from the microphone through the audio-recording plug-in found in the plugin registry.
 * startRecording needs permission and a recording path before it starts, and stopRecording keeps
 * the finished file only when it reaches kMinimumBytes. Each call looks the recorder up anew.
 */
#include "voice.h"

#include "platform/audio_recorder.h"
#include "platform/plugin_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

namespace tovira::voice {

namespace {

AudioRecorder* recorder() {
    return PluginRegistry::instance().get<AudioRecorder>(QString::fromLatin1(plugin_names::audioRecording));
}

} // namespace

QString recordingPath() {
    // QTemporaryDir makes its folder with mode 0700 under a name nobody can guess beforehand.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tovira-voice-XXXXXX"));
    if (!folder.isValid())
        return {};
    return folder.filePath(QStringLiteral("coach_take.m4a"));
}

QCoro::Task<bool> startRecording() {
    // A guarded pointer, so the second !device check below catches a recorder destroyed while
    // permission was awaited.
    QPointer<AudioRecorder> device = recorder();
    if (!device)
        co_return false;
    const bool allowed = co_await device->hasPermission();
    const QString path = recordingPath();
    if (!allowed || !device || path.isEmpty())
        co_return false;
    co_return co_await device->start(path, AudioRecorder::Settings{});
}

QCoro::Task<std::optional<QString>> stopRecording() {
    AudioRecorder* device = recorder();
    if (!device)
        co_return std::nullopt;
    const std::optional<QString> path = co_await device->stop();
    if (!path || path->isEmpty())
        co_return std::nullopt;
    const QFileInfo file(*path);
    if (!file.isFile())
        co_return std::nullopt;
    // With kMinimumBytes at 2000, a 1999-byte take is deleted and answers none.
    if (file.size() >= kMinimumBytes)
        co_return path;
    QFile::remove(*path);
    co_return std::nullopt;
}

} // namespace tovira::voice
