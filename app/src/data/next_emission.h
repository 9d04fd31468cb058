#pragma once

#include <QObject>
#include <coroutine>
#include <memory>

namespace tovira {

// Awaits the next emission of a signal; what it carries is not handed back (read the sender
// afterwards). The coroutine goes on from the event loop, not from inside the emission. The
// library's own signal awaiter is called once for every emission queued before the first is
// handled, the later calls reaching an awaiter the coroutine has already freed; this one acts on
// the first call only, and on none once the awaiting coroutine is gone.
template <typename Sender, typename Signal> class NextEmission {
public:
    NextEmission(Sender* sender, Signal signal)
        : m_sender(sender)
        , m_signal(signal) {}
    // Moved only before it is awaited, while it holds no connection.
    NextEmission(NextEmission&&) noexcept = default;
    NextEmission& operator=(NextEmission&&) = delete;
    ~NextEmission() {
        if (m_state) {
            m_state->done = true;
            QObject::disconnect(m_state->connection);
        }
    }

    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        m_state = std::make_shared<State>();
        m_state->connection = QObject::connect(
            m_sender, m_signal, m_sender,
            [state = m_state, waiting] {
                if (state->done)
                    return;
                state->done = true;
                QObject::disconnect(state->connection);
                waiting.resume();
            },
            Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}

private:
    // Shared with the queued calls, which may outlive the awaiter.
    struct State {
        bool done = false;
        QMetaObject::Connection connection;
    };
    Sender* m_sender;
    Signal m_signal;
    std::shared_ptr<State> m_state;
};

template <typename Sender, typename Signal>
[[nodiscard]] NextEmission<Sender, Signal> nextEmission(Sender* sender, Signal signal) {
    return {sender, signal};
}

} // namespace tovira
