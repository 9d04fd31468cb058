#pragma once

#include <QCoroTask>
#include <QString>

class QQuickWindow;

namespace tovira::screenshot {

// Shows the coach page against the reference server: "picker" (the scenes, with the recap of a
// scene just ended) or "conversation" (the café scene, a reply corrected under the learner's line).
QCoro::Task<bool> stageCoach(QQuickWindow* window, QString scene, QString serverUrl);

} // namespace tovira::screenshot
