import QtQuick
import Tovira

// The app's logo, clipped to a rounded square.
RoundedImage {
    property real size: 30
    implicitWidth: size
    width: size
    implicitHeight: size
    height: size
    radius: 0.24 * size
    source: "qrc:/qt/qml/Tovira/assets/icon/icon.png"
}
