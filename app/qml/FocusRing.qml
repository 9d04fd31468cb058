import QtQuick
import Tovira

// A control's box that shows a ring while the control has keyboard focus.
Rectangle {
    property bool focused
    property color edge: "transparent"
    property real edgeWidth: 0

    border.width: focused ? 2 : edgeWidth
    border.color: focused ? Theme.kText : edge
}
