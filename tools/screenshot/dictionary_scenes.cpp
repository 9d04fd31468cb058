/*
 * Stages the dictionary page for a screenshot: it registers a pt device on the given server,
 * stores its token, syncs decks, switches the shell to page 3 and waits for the page controller.
 * "query" only types a search, while any other scene searches a verb, opens its first card and
 * waits for the entry view to fill.
 */
#include "dictionary_scenes.h"

#include "data/api/api_client.h"
#include "data/api/endpoints.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "pages/dictionary/dictionary_page.h"
#include "pages/entry_view/entry_view.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace tovira::screenshot {

namespace {

// Looks among the window's own children first, then under its content item.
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

QCoro::Task<bool> stageDictionary(QQuickWindow* window, QString scene, QString serverUrl) {
    api::ApiClient::instance().setBaseUrl(serverUrl);
    const QStringList courses{QStringLiteral("pt")};
    co_await setDeviceToken(co_await api::createDevice(courses));
    co_await syncDecks();
    if (QObject* shell = find<QObject>(window, QStringLiteral("shellController")))
        shell->setProperty("currentIndex", 3);
    DictionaryPage* page = nullptr;
    for (int i = 0; i < 50 && !page; ++i) {
        co_await pause(100);
        page = find<DictionaryPage>(window, QStringLiteral("dictionaryController"));
    }
    if (!page)
        co_return false;
    if (scene == u"query") {
        page->setQuery(QStringLiteral("casa"));
        co_return true;
    }
    // The first verb of the deck.
    page->setQuery(QStringLiteral("falar"));
    // An empty result list leaves no card 0 to open.
    if (page->cardCount() == 0)
        co_return false;
    page->openCard(0);
    EntryView* view = nullptr;
    // Stops once the view has both article and conjugation or after 50 tries, about five seconds;
    // success needs only the article.
    for (int i = 0; i < 50 && !(view && view->hasArticle() && view->hasConjugation()); ++i) {
        co_await pause(100);
        view = find<EntryView>(window, QStringLiteral("entryController"));
    }
    co_return view && view->hasArticle();
}

} // namespace tovira::screenshot
