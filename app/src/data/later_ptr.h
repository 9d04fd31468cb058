#pragma once

#include <QObject>
#include <memory>

namespace tovira {

// Deletes a QObject from the event loop, never inside a signal it is still emitting.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Owns a QObject that may be emitting when its owner lets go of it: a network reply, a job, a
// dialog.
template <typename T> using LaterPtr = std::unique_ptr<T, DeleteLater>;

} // namespace tovira
