#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

namespace tovira {

// The library reaches every platform service through this registry: the host registers one
// object per service under its registration name, the library looks it up by that name.
class PluginRegistry {
public:
    static PluginRegistry& instance();

    void registerPlugin(const QString& name, QObject* plugin);
    [[nodiscard]] QObject* plugin(const QString& name) const;

    template <typename T> [[nodiscard]] T* get(const QString& name) const {
        return qobject_cast<T*>(plugin(name));
    }

private:
    QHash<QString, QPointer<QObject>> m_plugins;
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
