#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tovira {

// The logic of the prompt that pages show while the device is not paired: a new account here,
// or the code from the bot (the code dialog has its own controller).
class PairPrompt : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PairPromptController)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Whether the prompt is on screen; the view binds it to its visibility.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
public:
    using QObject::QObject;

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool shown() const { return m_shown; }
    void setShown(bool shown);

    // "Start here": a new account for the settings' courses.
    Q_INVOKABLE void startHere();
    Q_INVOKABLE void openBot();

Q_SIGNALS:
    void busyChanged();
    void shownChanged();

private:
    QCoro::Task<> _startHere();
    void _setBusy(bool busy);

    bool m_busy = false;
    bool m_shown = true;
};

// The code dialog's logic: checks the code and pairs with it.
class PairDialog : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PairDialogController)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    // Whether the screen that opened the dialog is on screen: the banner about the code shows
    // only over it, not over a page the user went on to while the code was checked.
    Q_PROPERTY(bool openerShown MEMBER m_openerShown NOTIFY openerShownChanged)
public:
    using QObject::QObject;

    // The code as typed; answers through finished(paired).
    Q_INVOKABLE void submit(const QString& code);
    [[nodiscard]] bool checking() const { return m_checking; }

Q_SIGNALS:
    void finished(bool paired);
    void checkingChanged();
    void openerShownChanged();

private:
    QCoro::Task<> _submit(QString code);

    // One code at a time: a second submit while one is checked is ignored.
    bool m_checking = false;
    bool m_openerShown = true;
};

} // namespace tovira
