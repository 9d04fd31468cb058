#pragma once

#include <QUrl>

namespace tovira {

// Opens a link in another application through the URL-opening plug-in. Whether it worked is
// not checked: the user sees the other application or nothing.
void openUrl(const QUrl& url);

} // namespace tovira
