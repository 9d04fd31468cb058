import QtQuick
import Tovira
import QtQuick.Controls
import QtQuick.Controls.Material

// The application's root: one window holding the shell, in the current theme.
ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: "Tovira"
    width: 480
    height: 860
    minimumWidth: 360
    minimumHeight: 560
    visible: true

    Material.theme: Theme.isLight ? Material.Light : Material.Dark
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.background
    Material.foreground: Theme.foreground

    color: Theme.kBg
    Behavior on color { ColorAnimation { duration: 200 } }

    function openDrawer() { shell.openDrawer() }

    Shell {
        id: shell
        anchors.fill: parent
    }

    BannerHost {}
}
