/*
 * Creates the desktop plug-ins and registers each one under its plugin_names key. Most are
 * registered as finished objects. Sound playback and recording are registered as factories that
 * run on first request. Every plug-in, including those the factories make, has owner as its
 * parent.
 */
#include "register_generated_plugins.h"

#include "platform/audio_player.h"
#include "platform/audio_recorder.h"
#include "platform/plugin_registry.h"
#include "plugins/deep_links/local_socket_deep_links.h"
#include "plugins/keychain/keychain_storage.h"
#include "plugins/local_notifications/desktop_notifications.h"
#include "plugins/media/media_module.h"
#include "plugins/photo_picker/desktop_photo_picker.h"
#include "plugins/share_sheet/share_dialog.h"
#include "plugins/timezone/system_timezone.h"
#include "plugins/url_opening/desktop_url_opener.h"

namespace tovira::host {

void RegisterGeneratedPlugins(PluginRegistry& registry, const HostContext& context, QObject* owner) {
    auto* links = new LocalSocketDeepLinks(context.instanceName, context.launchLink, owner);
    // The listener starts before registration, so a link handed over by a later launch is accepted
    // from the start.
    links->listen();
    registry.registerPlugin(QString::fromLatin1(plugin_names::deepLinks), links);
    // Sound is made at its first use, from the media library loaded then.
    registry.registerFactory(QString::fromLatin1(plugin_names::audioPlayback), [owner]() -> QObject* {
        const MediaModule* media = mediaModule();
        return media ? media->makePlayer(owner) : nullptr;
    });
    registry.registerPlugin(QString::fromLatin1(plugin_names::fileOpenPanels), new DesktopPhotoPicker(owner));
    registry.registerPlugin(QString::fromLatin1(plugin_names::localNotifications),
                            new DesktopNotifications(owner));
    registry.registerPlugin(QString::fromLatin1(plugin_names::secureStorage),
                            new KeychainStorage(QStringLiteral("Tovira"), owner));
    registry.registerPlugin(QString::fromLatin1(plugin_names::timeZoneName), new SystemTimeZone(owner));
    // Recording uses the same loaded library as playback, so whichever is requested first pays the
    // loading cost.
    registry.registerFactory(QString::fromLatin1(plugin_names::audioRecording), [owner]() -> QObject* {
        const MediaModule* media = mediaModule();
        return media ? media->makeRecorder(owner) : nullptr;
    });
    registry.registerPlugin(QString::fromLatin1(plugin_names::shareSheet), new ShareDialog(owner));
    registry.registerPlugin(QString::fromLatin1(plugin_names::urlOpening), new DesktopUrlOpener(owner));
}

} // namespace tovira::host
