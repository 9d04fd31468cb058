import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tovira

// The side drawer: links, tools and contact rows.
Drawer {
    id: drawer
    objectName: "appDrawer"
    // Takes the focus when it opens: Tab walks its rows, Escape closes it.
    focus: true
    signal readerRequested
    signal howItWorksRequested

    width: Math.min(340, parent ? parent.width * 0.88 : 340)
    height: parent ? parent.height : 0

    background: Rectangle { color: Theme.kPanel }

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        implicitHeight: 1
        color: Theme.kBorder
    }

    KeyboardScroll { flickable: scroll.contentItem }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 0

            RowLayout {
                Layout.margins: 20
                spacing: 12
                LogoMark { size: 42 }
                ColumnLayout {
                    spacing: 5
                    Text { text: "Tovira"; font.pixelSize: 20; font.bold: true; color: Theme.kText }
                    FlagRule { implicitWidth: 44; implicitHeight: 3 }
                }
            }

            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.bottomMargin: 12
                text: "European Portuguese, and English on the side. No subscriptions, no ads, no streaks to break."
                font.pixelSize: 13
                color: Theme.kMuted
                wrapMode: Text.WordWrap
            }

            Divider {}
            DrawerLink {
                objectName: "linkBot"
                glyph: Icons.chatBubble
                title: "Telegram bot"
                subtitle: "Voice practice and cards in chat"
                onClicked: AppLinks.openBot()
            }
            DrawerLink {
                objectName: "linkWebsite"
                glyph: Icons.globe
                title: "Website"
                subtitle: AppLinks.websiteLabel
                onClicked: AppLinks.openWebsite()
            }
            DrawerLink {
                objectName: "linkPrivacy"
                glyph: Icons.privacy
                title: "Privacy"
                subtitle: "What is stored, and where"
                onClicked: AppLinks.openPrivacy()
            }

            Divider {}
            DrawerLink {
                objectName: "linkReader"
                glyph: Icons.article
                title: "Reader"
                subtitle: "Paste a real text, see what you already know"
                onClicked: {
                    drawer.close()
                    drawer.readerRequested()
                }
            }
            DrawerLink {
                objectName: "linkHowItWorks"
                glyph: Icons.lightBulb
                title: "How it works"
                subtitle: "Spacing, pairing, offline"
                onClicked: {
                    drawer.close()
                    drawer.howItWorksRequested()
                }
            }
            DrawerLink {
                objectName: "linkTheme"
                glyph: Icons.brightness
                title: "Theme"
                subtitle: "Switch between dark and light"
                onClicked: Theme.toggleTheme()
            }

            Divider {}
            DrawerLink {
                objectName: "linkShare"
                glyph: Icons.share
                title: "Share Tovira"
                subtitle: "Send the site to a friend"
                onClicked: AppLinks.shareApp()
            }
            DrawerLink {
                objectName: "linkContact"
                glyph: Icons.atSign
                title: "Contact"
                subtitle: AppLinks.contactEmail
                onClicked: AppLinks.writeToContact()
            }
            DrawerLink {
                objectName: "linkStudio"
                glyph: Icons.workspaces
                title: "Vardel AI"
                subtitle: "The studio behind Tovira"
                onClicked: AppLinks.writeToStudio()
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 16
                text: "Made in Madeira 🌿 · v" + AppLinks.version
                font.pixelSize: 12
                color: Theme.kMuted
                wrapMode: Text.WordWrap
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 4
                Layout.bottomMargin: 20
                text: "Dictionary data: Wiktionary (CC BY-SA 4.0). Frequency: OpenSubtitles via FrequencyWords (CC BY-SA 4.0)."
                font.pointSize: 7.875 // 10.5 px
                color: Theme.kMuted
                wrapMode: Text.WordWrap
            }
        }
    }
}
