/*
 * Creates the QML engine the app runs in and raises its windows when a later launch asks. Plug-ins
 * are registered and the activation signal is connected before startApp runs, so the app starts
 * with them in place.
 */
#include "main_window.h"

#include "main/tovira_app.h"
#include "platform/plugin_registry.h"
#include "plugins/deep_links/local_socket_deep_links.h"
#include "register_generated_plugins.h"

#include <QQuickWindow>

namespace tovira::host {

MainWindow::MainWindow(const QString& launchLink, QObject* parent)
    : QObject(parent) {
    auto& registry = PluginRegistry::instance();
    RegisterGeneratedPlugins(registry, {launchLink, LocalSocketDeepLinks::defaultInstanceName()}, this);
    if (auto* links = registry.get<LocalSocketDeepLinks>(QString::fromLatin1(plugin_names::deepLinks)))
        connect(links, &LocalSocketDeepLinks::activationRequested, this, &MainWindow::_raise);
    startApp(m_engine);
}

void MainWindow::_raise() {
    for (QObject* root : m_engine.rootObjects()) {
        if (auto* window = qobject_cast<QQuickWindow*>(root)) {
            // show() leaves a minimised window minimised.
            if (window->windowStates() & Qt::WindowMinimized)
                window->showNormal();
            else
                window->show();
            // Raising puts the window above the others, and requestActivate then asks for keyboard
            // focus for it.
            window->raise();
            window->requestActivate();
        }
    }
}

} // namespace tovira::host
