import QtQuick

// A popup, dialog or menu that nobody sees at first, made when it is first opened: a page that
// is built but never visited pays nothing for it. `load()` makes it (finishing a load that is
// under way) and hands it over; `open()` makes it and opens it.
Loader {
    active: false
    function load() {
        asynchronous = false
        active = true
        return item
    }
    function open() { load().open() }
}
