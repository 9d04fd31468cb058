#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace tovira {

// The library reaches every platform service through this registry: the host registers one
// object per service under its registration name, the library looks it up by that name.
class PluginRegistry {
public:
    static PluginRegistry& instance();

    void registerPlugin(const QString& name, QObject* plugin);
    // A plug-in made by `make` at its first look-up, for services that cost time or memory to
    // start and that many sessions never use.
    void registerFactory(const QString& name, std::function<QObject*()> make);
    [[nodiscard]] QObject* plugin(const QString& name);

    template <typename T> [[nodiscard]] T* get(const QString& name) { return qobject_cast<T*>(plugin(name)); }

private:
    QHash<QString, QPointer<QObject>> m_plugins;
    QHash<QString, std::function<QObject*()>> m_factories;
};

// Registration names, in the order the host registers them.
namespace plugin_names {
inline constexpr auto deepLinks = "deep_links";
inline constexpr auto audioPlayback = "audio_playback";
inline constexpr auto fileOpenPanels = "file_open_panels";
inline constexpr auto localNotifications = "local_notifications";
inline constexpr auto secureStorage = "secure_storage";
inline constexpr auto timeZoneName = "timezone_name";
inline constexpr auto audioRecording = "audio_recording";
inline constexpr auto shareSheet = "share_sheet";
inline constexpr auto urlOpening = "url_opening";
} // namespace plugin_names

} // namespace tovira
