#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tovira {

// One request between pages: a writer sets a value, its one reader takes it and sets it back
// to none (a null QVariant). Listeners hear only real changes.
class InboxValue : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant value READ value WRITE set NOTIFY changed)
public:
    using QObject::QObject;

    [[nodiscard]] QVariant value() const { return m_value; }
    [[nodiscard]] bool isNone() const { return m_value.isNull(); }
    void set(const QVariant& value);
    void clear() { set(QVariant()); }

Q_SIGNALS:
    void changed();

private:
    QVariant m_value;
};

namespace inbox {
// Text shared into the application by a deep link; read by the translate page.
InboxValue& sharedText();
// A page index the shell should switch to.
InboxValue& tabRequest();
// A tag for the dictionary filter, sent with a tabRequest.
InboxValue& dictTagRequest();
} // namespace inbox

} // namespace tovira
