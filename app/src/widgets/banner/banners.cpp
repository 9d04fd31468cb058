/*
 * Relays banner requests from anywhere as one signal on a single instance that is never deleted.
 */
#include "banners.h"

#include <QQmlEngine>

namespace tovira {

Banners& Banners::instance() {
    static Banners* banners = new Banners;
    return *banners;
}

Banners* Banners::create(QQmlEngine*, QJSEngine*) {
    Banners* banners = &instance();
    // Stops the QML engine from deleting the shared instance.
    QQmlEngine::setObjectOwnership(banners, QQmlEngine::CppOwnership);
    return banners;
}

void Banners::show(const QString& text, int durationMs) {
    Q_EMIT shown(text, durationMs);
}

} // namespace tovira
