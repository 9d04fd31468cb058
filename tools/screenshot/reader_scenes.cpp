/*
 * Stages the reader over the shell with a short Portuguese notice. A new pt device is registered
 * and decks are synced. Then up to three deck cards whose term appears as a word of the notice are
 * answered, the first with grade 4 and the others with 3. The drawer's readerRequested opens the
 * reader, whose controller is polled for, given the notice and run until a result comes.
 */
#include "reader_scenes.h"

#include "data/api/api_client.h"
#include "data/api/endpoints.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "pages/reader/read_page.h"

#include <QCoroTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>

namespace tovira::screenshot {

namespace {

template <typename T> T* find(QQuickWindow* window, const QString& name) {
    if (T* found = window->findChild<T*>(name))
        return found;
    return window->contentItem()->findChild<T*>(name);
}

QCoro::Task<> pause(int ms) {
    QTimer timer;
    timer.start(ms);
    co_await timer;
}

} // namespace

QCoro::Task<bool> stageReader(QQuickWindow* window, QString serverUrl) {
    api::ApiClient::instance().setBaseUrl(serverUrl);
    const QStringList courses{QStringLiteral("pt")};
    co_await setDeviceToken(co_await api::createDevice(courses));
    co_await syncDecks();
    const QString notice = QStringLiteral(
        "Caro vizinho, a partir de segunda-feira a água da casa vai estar cortada entre as nove e o "
        "meio-dia. O meu amigo da limpeza come pão no patamar: por favor, não deixe a bicicleta na escada.");
    // The first card of the deck that the notice names is learned, the next two are started.
    const QStringList words = notice.toLower().split(QRegularExpression(QStringLiteral("[^\\p{L}-]+")));
    int answered = 0;
    if (const Deck deck = deckCache().get(QStringLiteral("pt")))
        for (const DeckCard& card : *deck)
            if (answered < 3 && words.contains(card.term.toLower()))
                co_await api::postAnswer(card.id, answered++ == 0 ? 4 : 3, QStringLiteral("app_term_trans"));
    QObject* drawer = find<QObject>(window, QStringLiteral("appDrawer"));
    // invokeMethod returns false when the drawer has no such method, which ends staging.
    if (!drawer || !QMetaObject::invokeMethod(drawer, "readerRequested"))
        co_return false;
    ReadPage* page = nullptr;
    for (int i = 0; i < 50 && !page; ++i) {
        co_await pause(100);
        page = find<ReadPage>(window, QStringLiteral("readController"));
    }
    if (!page)
        co_return false;
    page->setInput(notice);
    page->run();
    // Up to ten seconds, stopping once the page is idle and has a result.
    for (int i = 0; i < 100 && (page->busy() || !page->hasResult()); ++i)
        co_await pause(100);
    co_return page->hasResult();
}

} // namespace tovira::screenshot
