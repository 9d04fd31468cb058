import QtQuick
import QtQuick.Controls
import Tovira

// Where a tense lies between the far past (left), now (middle) and the far future (right). A
// tense with no place on the line takes no space at all.
Item {
    id: line
    property string tenseKey

    readonly property var place: Tenses.place(tenseKey)
    readonly property bool placed: place.start !== undefined

    implicitWidth: placed ? 300 : 0
    implicitHeight: placed ? 4 + strip.height + 6 : 0
    visible: placed
    Accessible.ignored: true

    Item {
        id: strip
        y: 4
        width: line.width
        height: 26

        Rectangle {
            objectName: "tenseTrack"
            y: 7
            width: strip.width
            height: 2
            color: Theme.kPanel2
        }
        Rectangle {
            objectName: "tenseBar"
            x: line.placed ? strip.width * line.place.start / 100 : 0
            y: 5
            width: line.placed ? strip.width * (line.place.end - line.place.start) / 100 : 0
            height: 6
            radius: 3
            color: Theme.kAccent
            opacity: line.placed && line.place.hypothetical ? 0.38 : 1
        }
        Rectangle {
            objectName: "nowTick"
            x: strip.width / 2 - 1
            y: 2
            width: 2
            height: 12
            color: Theme.kAccent2
        }
        Label {
            textFormat: Text.PlainText
            objectName: "nowLabel"
            x: strip.width / 2 - 12
            y: 13
            text: L10n.t("now", L10n.ui)
            font.pixelSize: 9
            color: Theme.kMuted
        }
    }
}
