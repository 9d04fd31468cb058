#pragma once

#include <QCoroTask>
#include <QString>

class QQuickWindow;

namespace tovira::screenshot {

// Brings the card page into one of its states for a picture: "question", "answered" (a quiz
// answered wrongly), "flip" (the answer shown with the grade buttons), "done" (nothing due).
// serverUrl is a running reference server (unused for "done", which shows an empty deck).
QCoro::Task<bool> stageCards(QQuickWindow* window, QString scene, QString serverUrl);

} // namespace tovira::screenshot
