#pragma once

#include <QCoroTask>
#include <QString>

class QQuickWindow;

namespace tovira::screenshot {

// Shows the dictionary page with the reference server's deck in a state: "query" (a search
// typed) or "entry" (the entry sheet of a verb, with its article and conjugation).
QCoro::Task<bool> stageDictionary(QQuickWindow* window, QString scene, QString serverUrl);

} // namespace tovira::screenshot
