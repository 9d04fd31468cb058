#include "desktop_url_opener.h"

#include <QDesktopServices>

namespace tovira::host {

// Passes on QDesktopServices' answer, which is false when the link could not be handed to an
// application.
bool DesktopUrlOpener::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace tovira::host
