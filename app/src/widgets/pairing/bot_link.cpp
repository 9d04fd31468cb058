/*
 * Opens the bot link compiled into the build configuration.
 */
#include "bot_link.h"

#include "buildconfig.h"
#include "platform/open_url.h"

namespace tovira::pairing {

void openBot() {
    openUrl(QUrl(QString::fromUtf8(buildconfig::botUrl)));
}

} // namespace tovira::pairing
