#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// The microphone: one recording at a time into one file, which the coach page uploads for
// transcription.
namespace tovira::voice {

// A finished recording smaller than this holds nothing said.
inline constexpr qint64 kMinimumBytes = 2000;

// "coach_take.m4a" in a folder of this user alone, made once per run: a fixed name in the shared
// temporary folder could be a link another user planted. Empty when the folder cannot be made.
[[nodiscard]] QString recordingPath();

// Starts recording into recordingPath(); false when the microphone may not or cannot be used.
QCoro::Task<bool> startRecording();
// Stops the recording: its file when it holds at least kMinimumBytes; a shorter one is deleted.
QCoro::Task<std::optional<QString>> stopRecording();

} // namespace tovira::voice
