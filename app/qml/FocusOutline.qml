import QtQuick
import Tovira

// The focus ring of a control that keeps its own look (an icon button, a flat text button, a
// drawer row): drawn over it while the control has the keyboard's focus.
FocusRing {
    anchors.fill: parent
    radius: 8
    color: "transparent"
    focused: parent ? parent.visualFocus === true : false
    visible: focused
}
