#include "media_audio_recorder.h"

#include "data/log_categories.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QFile>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QPointer>
#include <QUrl>

using namespace std::chrono_literals;

namespace tovira::host {

MediaAudioRecorder::MediaAudioRecorder(QObject* parent)
    : AudioRecorder(parent) {}

MediaAudioRecorder::~MediaAudioRecorder() {
    if (m_recorder)
        m_recorder->stop();
}

QCoro::Task<bool> MediaAudioRecorder::hasPermission() {
    // A desktop asks nobody: the app may record whenever there is something to record from.
    co_return !QMediaDevices::audioInputs().isEmpty();
}

QCoro::Task<bool> MediaAudioRecorder::start(QString path, Settings settings) {
    QPointer<MediaAudioRecorder> self(this);
    if (m_recorder && m_recorder->recorderState() != QMediaRecorder::StoppedState) {
        co_await stop();
        if (!self)
            co_return false;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        co_return false;
    QFile::remove(path);
    m_path = path;
    // The recorder says it records before any sound has gone through it, and now and then the
    // pipeline never starts at all: a take counts once sound flows, else it starts afresh.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        _buildPipeline(device, settings);
        m_recorder->record();
        if (!co_await _reach(QMediaRecorder::RecordingState, 5s) || !self) {
            if (self) {
                qCWarning(lcAudio) << "the recorder did not start:" << m_recorder->errorString();
                _abandon();
            }
            co_return false;
        }
        const bool flowing = co_await _waitUntil([this] { return m_recorder->duration() > 0; }, kFlowLimit);
        if (!self)
            co_return false;
        if (flowing)
            co_return true;
        if (m_recorder->error() != QMediaRecorder::NoError) {
            qCWarning(lcAudio) << "the recorder failed:" << m_recorder->errorString();
            _abandon();
            co_return false;
        }
        qCWarning(lcAudio) << "no sound reached the recorder; starting it afresh";
    }
    _abandon();
    co_return false;
}

void MediaAudioRecorder::_abandon() {
    // A take reported as failed must not go on recording once the pipeline catches up.
    m_recorder->stop();
    _release();
}

void MediaAudioRecorder::_release() {
    m_recorder.reset();
    m_session.reset();
    m_input.reset();
}

void MediaAudioRecorder::_buildPipeline(const QAudioDevice& device, const Settings& settings) {
    // A fresh capture pipeline for every take: the GStreamer back end of Qt 6.4 records silence
    // or nothing at all after a few takes through the same one.
    _release();
    m_input = std::make_unique<QAudioInput>(device);
    m_session = std::make_unique<QMediaCaptureSession>();
    m_recorder = std::make_unique<QMediaRecorder>();
    m_session->setAudioInput(m_input.get());
    m_session->setRecorder(m_recorder.get());
    // The media back end has no switches for gain control, echo cancellation or noise
    // suppression, and applies none of them to a plain input.
    QMediaFormat format(QMediaFormat::MPEG4);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    m_recorder->setMediaFormat(format);
    m_recorder->setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
    m_recorder->setAudioBitRate(settings.bitRate);
    m_recorder->setAudioSampleRate(settings.sampleRate);
    m_recorder->setAudioChannelCount(settings.channels);
    m_recorder->setOutputLocation(QUrl::fromLocalFile(m_path));
}

QCoro::Task<std::optional<QString>> MediaAudioRecorder::stop() {
    QPointer<MediaAudioRecorder> self(this);
    if (!m_recorder || m_recorder->recorderState() == QMediaRecorder::StoppedState)
        co_return std::nullopt;
    m_recorder->stop();
    // The file is whole only once the back end has written its index, after the last samples.
    const bool stopped = co_await _reach(QMediaRecorder::StoppedState, 10s);
    if (!self || !stopped)
        co_return std::nullopt;
    const QUrl written = m_recorder->actualLocation();
    if (!written.isLocalFile())
        co_return std::nullopt;
    // The back end adds the container's usual suffix (".mp4") to a name that lacks it; the file
    // keeps the name it was asked for.
    const QString file = written.toLocalFile();
    if (file != m_path) {
        QFile::remove(m_path);
        if (!QFile::rename(file, m_path))
            co_return file;
    }
    co_return m_path;
}

QCoro::Task<bool> MediaAudioRecorder::_reach(QMediaRecorder::RecorderState state,
                                             std::chrono::milliseconds limit) {
    return _waitUntil([this, state] { return m_recorder->recorderState() == state; }, limit);
}

QCoro::Task<bool> MediaAudioRecorder::_waitUntil(std::function<bool()> done,
                                                 std::chrono::milliseconds limit) {
    QPointer<MediaAudioRecorder> self(this);
    const QDeadlineTimer deadline(limit);
    while (self && !done()) {
        if (m_recorder->error() != QMediaRecorder::NoError || deadline.hasExpired())
            co_return false;
        co_await QCoro::sleepFor(20ms);
    }
    co_return self != nullptr;
}

} // namespace tovira::host
