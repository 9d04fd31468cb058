#pragma once

#include <QCoroTask>
#include <QString>

class QQuickWindow;

namespace tovira::screenshot {

// The reader over the shell with a short notice read by the reference server at serverUrl, for
// a new paired account that has answered a few of its cards.
QCoro::Task<bool> stageReader(QQuickWindow* window, QString serverUrl);

} // namespace tovira::screenshot
