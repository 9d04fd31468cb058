/*
 * Paints the loaded image stretched over the item's bounds inside a rounded-rectangle clip.
 * Setting the source reloads the image at once, and a change to either property schedules a
 * repaint.
 */
#include "rounded_image.h"

#include <QPainter>
#include <QPainterPath>

namespace tovira {

RoundedImage::RoundedImage(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void RoundedImage::setSource(const QString& source) {
    if (source == m_source)
        return;
    m_source = source;
    // Qt resources are named ":/…" for QImage but "qrc:/…" in QML.
    QString path = source;
    // Dropping three characters turns "qrc:/logo.png" into ":/logo.png". A file that fails to load
    // leaves a null image, which paint skips.
    if (path.startsWith(u"qrc:"))
        path.remove(0, 3);
    m_image = QImage(path);
    update();
    Q_EMIT sourceChanged();
}

void RoundedImage::setRadius(qreal radius) {
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    update();
    Q_EMIT radiusChanged();
}

void RoundedImage::paint(QPainter* painter) {
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(boundingRect(), m_radius, m_radius);
    painter->setClipPath(clip);
    painter->drawImage(boundingRect(), m_image);
}

} // namespace tovira
