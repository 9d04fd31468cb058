import QtQuick
import Tovira
import QtQuick.Controls
import QtQuick.Layouts

// A page that has not been built yet: its title row and a plain panel naming it.
Item {
    id: page
    property string title

    ColumnLayout {
        anchors { top: parent.top; bottom: parent.bottom; topMargin: Metrics.pageTop; bottomMargin: Metrics.pageSide }
        x: (parent.width - width) / 2
        width: Metrics.contentWidth(parent.width)
        spacing: 16

        PageTitle {
            Layout.fillWidth: true
            title: page.title
        }

        Panel {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: page.title
                color: Theme.kText
                font.pixelSize: 15
                wrapMode: Text.WordWrap
            }
        }

        Item { Layout.fillHeight: true }
    }
}
