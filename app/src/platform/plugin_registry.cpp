/*
 * Holds the process's platform plug-ins by name. Each one is either registered directly or made by
 * its factory at the first look-up and then kept.
 */
#include "plugin_registry.h"

namespace tovira {

PluginRegistry& PluginRegistry::instance() {
    static PluginRegistry registry;
    return registry;
}

void PluginRegistry::registerPlugin(const QString& name, QObject* plugin) {
    m_factories.remove(name);
    m_plugins.insert(name, plugin);
}

void PluginRegistry::registerFactory(const QString& name, std::function<QObject*()> make) {
    m_plugins.remove(name);
    m_factories.insert(name, std::move(make));
}

QObject* PluginRegistry::plugin(const QString& name) {
    // Made objects are held through QPointer and their factory stays registered, so once one is
    // destroyed the next look-up makes a new one.
    if (QObject* made = m_plugins.value(name))
        return made;
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd())
        return nullptr;
    QObject* made = (*factory)();
    m_plugins.insert(name, made);
    return made;
}

} // namespace tovira
