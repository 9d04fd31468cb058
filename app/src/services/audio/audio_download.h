#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>
#include <chrono>
#include <optional>

namespace tovira::audio {

// One exchange with an audio source, a GET or (with a body) a POST, within the time limit. The
// answer's bytes when it is a 200 that arrived whole, is not empty and not beyond any sound's
// size; none in every other case.
QCoro::Task<std::optional<QByteArray>> _download(QNetworkRequest request, std::optional<QByteArray> postBody,
                                                 std::chrono::milliseconds limit);

} // namespace tovira::audio
