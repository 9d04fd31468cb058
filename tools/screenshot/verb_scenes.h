#pragma once

#include <QCoroTask>
#include <QString>

class QQuickWindow;

namespace tovira::screenshot {

// Shows the verbs page against the server in a scene: "form" (the list for a typed form) or
// "detail" (the conjugation of pôr). False when the page could not be staged.
QCoro::Task<bool> stageVerbs(QQuickWindow* window, QString scene, QString serverUrl);

} // namespace tovira::screenshot
