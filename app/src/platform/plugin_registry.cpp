#include "plugin_registry.h"

namespace tovira {

PluginRegistry& PluginRegistry::instance() {
    static PluginRegistry registry;
    return registry;
}

void PluginRegistry::registerPlugin(const QString& name, QObject* plugin) {
    m_plugins.insert(name, plugin);
}

QObject* PluginRegistry::plugin(const QString& name) const {
    return m_plugins.value(name);
}

} // namespace tovira
