import QtQuick

// The app's logo, the icon's speech bubble with its "T" and flag rule, drawn from rectangles
// rather than from the icon's image: it stays sharp at every size, and a window whose first
// frame holds no image is ready sooner where the graphics are done in software.
Item {
    id: logo
    property real size: 30
    implicitWidth: size
    width: size
    implicitHeight: size
    height: size

    component Part: Rectangle {
        // The part's edges, as shares of the logo's size.
        property real x0
        property real y0
        property real x1
        property real y1
        x: x0 * logo.size
        y: y0 * logo.size
        width: (x1 - x0) * logo.size
        height: (y1 - y0) * logo.size
        antialiasing: true
    }

    Rectangle {
        anchors.fill: parent
        radius: 0.24 * logo.size
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#1f9d5c" }
            GradientStop { position: 1.0; color: "#0e693b" }
        }
    }

    // The bubble's tail: a diamond drawn out to a point, its upper half under the bubble.
    Part {
        id: tail
        x0: 0.34; y0: 0.62; x1: 0.46; y1: 0.74
        color: "#f3f6f3"
        transform: [
            Rotation { origin.x: tail.width / 2; origin.y: tail.height / 2; angle: 45 },
            Scale { origin.x: tail.width / 2; origin.y: tail.height / 2; xScale: 0.75; yScale: 1.8 }
        ]
    }
    Part { x0: 0.14; y0: 0.235; x1: 0.86; y1: 0.735; radius: 0.065 * logo.size; color: "#f3f6f3" }

    Part { x0: 0.32; y0: 0.33; x1: 0.68; y1: 0.41; radius: 0.02 * logo.size; color: "#142a1c" }
    Part { x0: 0.46; y0: 0.33; x1: 0.54; y1: 0.625; radius: 0.02 * logo.size; color: "#142a1c" }

    Part { x0: 0.32; y0: 0.67; x1: 0.46; y1: 0.697; radius: height / 2; color: "#1f9d55" }
    Part { x0: 0.46; y0: 0.67; x1: 0.68; y1: 0.697; radius: height / 2; color: "#d33a32" }
    Part {
        x0: 0.435; y0: 0.66; x1: 0.485; y1: 0.71
        radius: width / 2
        color: "#f1c232"
        border.color: "#142a1c"
        border.width: Math.max(0.5, 0.008 * logo.size)
    }
}
