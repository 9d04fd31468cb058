#pragma once

#include "platform/url_opener.h"

namespace tovira::host {

// Opens links with the desktop's preferred application.
class DesktopUrlOpener : public UrlOpener {
    Q_OBJECT
public:
    using UrlOpener::UrlOpener;
    bool open(const QUrl& url) override;
};

} // namespace tovira::host
