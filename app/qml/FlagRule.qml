import QtQuick
import Tovira

// A thin bar in the flag's green and red, in the proportion 2 : 3.
Rectangle {
    implicitWidth: 46
    implicitHeight: 3
    radius: 1.5
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: Theme.kAccent }
        GradientStop { position: 0.4; color: Theme.kAccent }
        GradientStop { position: 0.4001; color: Theme.kRed }
        GradientStop { position: 1.0; color: Theme.kRed }
    }
}
