#pragma once

#include <QObject>
#include <QUrl>

namespace tovira {

// Opens a link in another application (browser, mail program).
class UrlOpener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool open(const QUrl& url) = 0;
};

} // namespace tovira
