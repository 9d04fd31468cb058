#pragma once

#include <QCoroTask>
#include <QString>

class QQuickWindow;

namespace tovira::screenshot {

// Shows the translate page against the reference server in a scene: "corrected" (a learner's
// Brazilian sentence with its corrections) or "phrasebook" (the day's phrases of a synced deck,
// with a few recent translations).
QCoro::Task<bool> stageTranslate(QQuickWindow* window, QString scene, QString serverUrl);

} // namespace tovira::screenshot
