import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// One offline dictionary: its title and size or installed mark, and its download progress or
// the button that installs or deletes it.
RowLayout {
    id: row
    // {id, title, installed, line, downloading, percent}
    property var pack: ({ id: "", title: "", installed: false, line: "", downloading: false, percent: 0 })
    signal download
    signal remove

    spacing: 12

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: row.pack.title
            font.pixelSize: 14
            color: Theme.kText
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            objectName: "packLine"
            Layout.fillWidth: true
            text: row.pack.line
            font.pixelSize: 12
            color: row.pack.installed ? Theme.kAccent : Theme.kMuted
            elide: Text.ElideRight
        }
    }

    // The control with the focus hides as the pack changes state (Download, then the progress,
    // then Delete): the focus moves to the one shown in its place.
    function handOn(from) {
        if (!from.activeFocus)
            return
        for (const to of [deleteButton, downloadButton, percent])
            if (to !== from && to.visible)
                return to.forceActiveFocus(from.visualFocus ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    Text {
        id: percent
        textFormat: Text.PlainText
        objectName: "packPercent"
        visible: row.pack.downloading
        onVisibleChanged: if (!visible) row.handOn(percent)
        text: row.pack.percent + "%"
        font.pixelSize: 14
        font.weight: 600
        color: Theme.kAccent
        Accessible.role: Accessible.ProgressBar
        Accessible.name: row.pack.title + " " + text
    }
    SettingsTextButton {
        id: deleteButton
        objectName: "packDelete_" + row.pack.id
        visible: !row.pack.downloading && row.pack.installed
        onVisibleChanged: if (!visible) row.handOn(deleteButton)
        text: L10n.t("Delete", L10n.ui)
        tint: Theme.kMuted
        Accessible.name: text + " " + row.pack.title
        onClicked: row.remove()
    }
    SettingsTextButton {
        id: downloadButton
        objectName: "packDownload_" + row.pack.id
        visible: !row.pack.downloading && !row.pack.installed
        onVisibleChanged: if (!visible) row.handOn(downloadButton)
        text: L10n.t("Download", L10n.ui)
        Accessible.name: text + " " + row.pack.title
        onClicked: row.download()
    }
}
