#pragma once

#include "platform/audio_recorder.h"

#include <QAudioDevice>
#include <QMediaRecorder>
#include <chrono>
#include <functional>
#include <memory>

class QAudioInput;
class QMediaCaptureSession;

namespace tovira::host {

// Records the default input device through the media back end (GStreamer on this desktop).
class MediaAudioRecorder : public AudioRecorder {
    Q_OBJECT
public:
    explicit MediaAudioRecorder(QObject* parent = nullptr);
    ~MediaAudioRecorder() override;

    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<bool> start(QString path, Settings settings) override;
    QCoro::Task<std::optional<QString>> stop() override;

private:
    static constexpr int kStartAttempts = 3;
    // Sound reaches a fresh pipeline within a few tens of milliseconds or after about two seconds
    // (longer on a busy machine), or never: a pipeline still silent after this starts afresh.
    static constexpr std::chrono::milliseconds kFlowLimit{4000};

    void _buildPipeline(const QAudioDevice& device, const Settings& settings);
    void _release();
    void _abandon();
    // Waits until the recorder is in `state`; false on an error or when the limit passes first.
    QCoro::Task<bool> _reach(QMediaRecorder::RecorderState state, std::chrono::milliseconds limit);
    // Waits until `done` holds, the same way.
    QCoro::Task<bool> _waitUntil(std::function<bool()> done, std::chrono::milliseconds limit);

    std::unique_ptr<QAudioInput> m_input;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QMediaRecorder> m_recorder;
    // Where the current recording was asked to go.
    QString m_path;
};

} // namespace tovira::host
