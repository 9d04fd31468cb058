#pragma once

#include <QObject>
#include <QString>

namespace tovira {

// Offers a text to other applications (copy it, send it by e-mail).
class ShareSheet : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void share(const QString& text) = 0;
};

} // namespace tovira
