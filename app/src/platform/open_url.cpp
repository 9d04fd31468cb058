/*
 * Hands the link to the URL-opening plug-in when one is registered, and otherwise does nothing.
 */
#include "open_url.h"

#include "plugin_registry.h"
#include "url_opener.h"

namespace tovira {

void openUrl(const QUrl& url) {
    if (auto* opener = PluginRegistry::instance().get<UrlOpener>(plugin_names::urlOpening))
        opener->open(url);
}

} // namespace tovira
