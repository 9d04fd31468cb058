import QtQuick
import Tovira
import QtQuick.Controls
import QtQuick.Layouts

// A screen over the shell that has not been built yet, with a way back.
Rectangle {
    id: screen
    property string title
    signal back

    color: Theme.kBg

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        RowLayout {
            spacing: 10
            ToolButton {
                objectName: "backButton"
                contentItem: Icon { glyph: Icons.arrowBack; tint: Theme.kText }
                Accessible.name: "Back"
                onClicked: screen.back()
            }
            LogoMark { size: 26 }
            Text {
                text: screen.title
                color: Theme.kText
                font.pixelSize: 20
                font.weight: 700
            }
        }

        Panel {
            Layout.fillWidth: true
            Text {
                width: parent.width
                text: screen.title
                color: Theme.kText
                font.pixelSize: 15
            }
        }

        Item { Layout.fillHeight: true }
    }

    Shortcut {
        sequences: [StandardKey.Back]
        onActivated: screen.back()
    }
    Keys.onEscapePressed: screen.back()
}
