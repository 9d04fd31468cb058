#pragma once

class QQuickWindow;

namespace tovira {

// How keys and the keyboard's focus meet the controls, the same on a page, in the drawer, a dialog or a
// sheet:
// - Enter and Return press a focused button, chip, tile or row as Space does;
// - a control hidden while it keeps the focus is not pressed and takes no typing;
// - Tab and Shift+Tab leave a text field rather than type a tab into it;
// - a focused control disabled while it works shows its ring again when the focus comes back.
void routeKeysToFocus(QQuickWindow* window);

} // namespace tovira
