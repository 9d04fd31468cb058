/*
 * Controllers for the unpaired prompt and the code dialog. Each Q_INVOKABLE starts a detached
 * coroutine that holds only a QPointer, so a controller destroyed mid-request is never touched.
 * The coroutine sets a busy or checking flag first and clears it at the end. It shows a banner
 * only while the view is still on screen.
 */
#include "pair_prompt.h"

#include "bot_link.h"
#include "data/api/api_exception.h"
#include "data/detached.h"
#include "pairing_flow.h"
#include "platform/secure_storage.h"
#include "widgets/banner/banners.h"

#include <QPointer>

namespace tovira {

namespace {
constexpr int kDeckReadyMs = 4000;
}

void PairPrompt::startHere() {
    if (m_busy)
        return;
    detached(lcPairing, [self = QPointer<PairPrompt>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_startHere();
    });
}

void PairPrompt::openBot() {
    pairing::openBot();
}

QCoro::Task<> PairPrompt::_startHere() {
    QPointer<PairPrompt> self(this);
    _setBusy(true);
    QString banner;
    int duration = Banners::kDefaultMs;
    try {
        co_await pairing::startNewAccount();
        banner = QStringLiteral("Your deck is ready");
        // Success gets a longer banner: 4000 ms instead of the default 3000.
        duration = kDeckReadyMs;
    } catch (const api::ApiException& error) {
        banner = error.message();
    } catch (const SecureStorageError&) {
        banner = pairing::notStoredMessage();
    } catch (...) {
        // An unexpected exception still clears busy, if the prompt survives, before it propagates
        // to detached.
        if (self)
            self->_setBusy(false);
        throw;
    }
    // The awaits may have outlived the prompt; members are touched only after this check.
    if (!self)
        co_return;
    // Usually the page has put its content in the prompt's place by now: then nothing is said.
    // The buttons come back either way, for when the prompt shows again after an unpairing.
    if (m_shown)
        Banners::instance().show(banner, duration);
    _setBusy(false);
}

void PairPrompt::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

void PairPrompt::_setBusy(bool busy) {
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void PairDialog::submit(const QString& code) {
    if (m_checking)
        return;
    detached(lcPairing, [self = QPointer<PairDialog>(this), code]() -> QCoro::Task<> {
        if (self)
            co_await self->_submit(code);
    });
}

QCoro::Task<> PairDialog::_submit(QString code) {
    QPointer<PairDialog> self(this);
    m_checking = true;
    Q_EMIT checkingChanged();
    const pairing::PairOutcome outcome = co_await pairing::pairWithCode(code);
    if (!self)
        co_return;
    m_checking = false;
    Q_EMIT checkingChanged();
    // A Cancelled outcome maps to an empty banner, so an empty code ends quietly with
    // finished(false).
    if (const QString banner = pairing::bannerFor(outcome); !banner.isEmpty() && m_openerShown)
        Banners::instance().show(banner);
    Q_EMIT finished(outcome == pairing::PairOutcome::Accepted);
}

} // namespace tovira
