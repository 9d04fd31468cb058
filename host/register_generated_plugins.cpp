#include "register_generated_plugins.h"

#include "platform/plugin_registry.h"
#include "plugins/audio_playback/media_audio_player.h"
#include "plugins/audio_recording/media_audio_recorder.h"
#include "plugins/deep_links/local_socket_deep_links.h"
#include "plugins/keychain/keychain_storage.h"
#include "plugins/local_notifications/desktop_notifications.h"
#include "plugins/photo_picker/desktop_photo_picker.h"
#include "plugins/share_sheet/share_dialog.h"
#include "plugins/timezone/system_timezone.h"
#include "plugins/url_opening/desktop_url_opener.h"

namespace tovira::host {

void RegisterGeneratedPlugins(PluginRegistry& registry, const HostContext& context, QObject* owner) {
    auto* links = new LocalSocketDeepLinks(context.instanceName, context.launchLink, owner);
    links->listen();
    registry.registerPlugin(QString::fromLatin1(plugin_names::deepLinks), links);
    registry.registerPlugin(QString::fromLatin1(plugin_names::audioPlayback), new MediaAudioPlayer(owner));
    registry.registerPlugin(QString::fromLatin1(plugin_names::fileOpenPanels), new DesktopPhotoPicker(owner));
    registry.registerPlugin(QString::fromLatin1(plugin_names::localNotifications),
                            new DesktopNotifications(owner));
    registry.registerPlugin(QString::fromLatin1(plugin_names::secureStorage),
                            new KeychainStorage(QStringLiteral("Tovira"), owner));
    registry.registerPlugin(QString::fromLatin1(plugin_names::timeZoneName), new SystemTimeZone(owner));
    // Made at the first recording: the media back end costs start-up time and memory.
    registry.registerFactory(QString::fromLatin1(plugin_names::audioRecording),
                             [owner] { return new MediaAudioRecorder(owner); });
    registry.registerPlugin(QString::fromLatin1(plugin_names::shareSheet), new ShareDialog(owner));
    registry.registerPlugin(QString::fromLatin1(plugin_names::urlOpening), new DesktopUrlOpener(owner));
}

} // namespace tovira::host
