#pragma once

#include <QString>

class QObject;

namespace tovira {
class PluginRegistry;
}

namespace tovira::host {

struct HostContext {
    QString launchLink;   // the deep link the program was started with, if any
    QString instanceName; // the local socket that later launches hand their links to
};

// Registers the desktop implementation of every platform service the library uses, in the
// fixed order: deep links, audio playback, file open panels, local notifications, secure key
// storage, time-zone name, audio recording, share sheet, URL opening. Services whose users are
// not built yet are not registered. The plug-ins are children of owner.
void RegisterGeneratedPlugins(PluginRegistry& registry, const HostContext& context, QObject* owner);

} // namespace tovira::host
