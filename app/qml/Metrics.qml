pragma Singleton
import QtQuick

// The shared measures of the page layout: every page puts its title row on the same line and
// keeps its content to a readable width in a wide window.
QtObject {
    readonly property int pageSide: 16
    readonly property int pageTop: 8
    readonly property int contentMaxWidth: 720

    // The width of a page's content column in a page of the given width.
    function contentWidth(pageWidth) { return Math.min(pageWidth - 2 * pageSide, contentMaxWidth) }
}
