import QtQuick
import Tovira
import QtQuick.Controls
import QtQuick.Layouts

// The title row at the top of every tab page: logo, title with its flag rule, the page's own
// controls, and the button that opens the drawer. Only the title gives way when the row is too
// narrow; the controls keep their size and never overlap.
RowLayout {
    id: row
    property string title
    default property alias trailing: trailingRow.data

    spacing: 0

    LogoMark { size: 30; Layout.minimumWidth: 30 }

    Item { implicitWidth: 10; Layout.minimumWidth: 10 }

    ColumnLayout {
        // Whole pixels: a column a fraction narrower than its text would cut the title.
        readonly property real titleWidth: Math.ceil(titleLabel.implicitWidth)
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.preferredWidth: titleWidth
        Layout.maximumWidth: titleWidth
        spacing: 5
        Label {
            id: titleLabel
            textFormat: Text.PlainText
            objectName: "pageTitle"
            Layout.fillWidth: true
            text: row.title
            font.pixelSize: 22
            font.weight: 700
            color: Theme.kText
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        FlagRule { implicitWidth: 46 }
    }

    Item { Layout.fillWidth: true }

    RowLayout {
        id: trailingRow
        objectName: "titleControls"
        spacing: 0
        Layout.minimumWidth: implicitWidth
    }

    ToolButton {
        objectName: "drawerButton"
        Layout.minimumWidth: implicitWidth
        leftPadding: 12
        rightPadding: 0
        topPadding: 8
        bottomPadding: 8
        contentItem: Icon { glyph: Icons.menu; size: 24; tint: Theme.kMuted }
        Accessible.name: "Menu"
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Menu"
        onClicked: ApplicationWindow.window.openDrawer()
        FocusOutline {}
    }
}
