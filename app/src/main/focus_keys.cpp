#include "focus_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace tovira {

namespace {

bool isTab(int key) {
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// A key that presses a control or edits text, as opposed to one that moves, scrolls or closes.
bool acts(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
               !key.text().isEmpty() && key.text().front().isPrint();
    }
}

class FocusKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* window = qobject_cast<QQuickWindow*>(watched);
        QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
        if (!focused)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // An item keeps the focus when it is hidden (a button replaced by a message, a field of a
        // part that closed): it must not act, nor take typing, unseen. Tab, Escape and the keys
        // that scroll still do their work.
        if (!focused->isVisible())
            return acts(*key);
        if (isTab(key->key()) && focused->inherits("QQuickTextEdit") &&
            !focused->property("readOnly").toBool()) {
            if (event->type() == QEvent::KeyPress) {
                const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                if (QQuickItem* next = focused->nextItemInFocusChain(forward))
                    next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            }
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            focused->inherits("QQuickAbstractButton")) {
            // Modifiers kept: Shift+Enter is Shift+Space (slow speech on a speaker).
            QKeyEvent space(key->type(), Qt::Key_Space, key->modifiers(), QStringLiteral(" "),
                            key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(window, &space);
            return true;
        }
        return false;
    }
};

// Qt moves the focus off a control that is disabled (Translate while it translates, Sync while it
// syncs) and gives it back when the control is enabled again, but as for no reason, so that its
// ring no longer shows after a Tab: the reason it had is given back with it.
class FocusReasonKeeper : public QObject {
public:
    explicit FocusReasonKeeper(QQuickWindow* window)
        : QObject(window)
        , m_window(window) {
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusReasonKeeper::_moved);
    }

private:
    void _moved() {
        QQuickItem* now = m_window->activeFocusItem();
        if (now && now == m_disabled && now->metaObject()->indexOfProperty("focusReason") >= 0)
            now->setProperty("focusReason", m_disabledReason);
        if (now != m_fellTo)
            m_disabled = m_fellTo = nullptr;
        if (m_focused && m_focused != now && !m_focused->isEnabled() && m_focused->isVisible()) {
            m_disabled = m_focused;
            m_disabledReason = m_focusedReason;
            m_fellTo = now;
        }
        m_focused = now;
        const QVariant reason = now ? now->property("focusReason") : QVariant();
        m_focusedReason = reason.isValid() ? Qt::FocusReason(reason.toInt()) : Qt::OtherFocusReason;
    }

    QQuickWindow* m_window;
    QPointer<QQuickItem> m_focused;
    Qt::FocusReason m_focusedReason = Qt::OtherFocusReason;
    // The control disabled with the focus, the reason it had it, and where the focus fell.
    QPointer<QQuickItem> m_disabled;
    Qt::FocusReason m_disabledReason = Qt::OtherFocusReason;
    QPointer<QQuickItem> m_fellTo;
};

} // namespace

void routeKeysToFocus(QQuickWindow* window) {
    window->installEventFilter(new FocusKeys(window));
    new FocusReasonKeeper(window);
}

} // namespace tovira
