#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tovira {

// An observable counter: its value means nothing, each increase tells listeners to load or
// redraw again.
class Counter : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int value READ value NOTIFY changed)
public:
    using QObject::QObject;

    [[nodiscard]] int value() const { return m_value; }
    void raise() {
        ++m_value;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    int m_value = 0;
};

} // namespace tovira
