#pragma once

#include <QCoroTask>
#include <QString>

class QQuickWindow;

namespace tovira::screenshot {

// The progress page after a morning's reviews on a new account of the reference server at
// serverUrl.
QCoro::Task<bool> stageProgress(QQuickWindow* window, QString serverUrl);
// The settings page paired with that server, reminders on, and one offline pack part way
// through its download (its server holds the rest back).
QCoro::Task<bool> stageSettings(QQuickWindow* window, QString serverUrl);

} // namespace tovira::screenshot
