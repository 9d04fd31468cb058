import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// One phrase of the phrasebook: the phrase, its meaning, and a speaker when it has a recording.
ItemDelegate {
    id: card
    property string term
    property string line
    property bool hasAudio
    signal listen

    focusPolicy: Qt.TabFocus
    padding: 14
    Accessible.name: term + " — " + line

    background: FocusRing {
        radius: 14
        color: card.down ? Theme.kPanel2 : Theme.kPanel
        focused: card.visualFocus
        edge: Theme.kBorder
        edgeWidth: 1
    }
    contentItem: RowLayout {
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                textFormat: Text.PlainText
                objectName: "phraseTerm"
                Layout.fillWidth: true
                text: card.term
                font.bold: true
                font.pixelSize: 16
                color: Theme.kText
                wrapMode: Text.WordWrap
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: card.line
                font.pixelSize: 13
                color: Theme.kMuted
                wrapMode: Text.WordWrap
            }
        }
        TranslateIconButton {
            objectName: "phraseListen"
            visible: card.hasAudio
            glyph: Icons.volumeUp
            tint: Theme.kAccent
            tip: "Listen"
            name: "Listen to " + card.term
            onClicked: card.listen()
        }
    }
}
