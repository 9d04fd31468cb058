/*
 * Brings the card page into a chosen state for a screenshot. For "done", an address where nothing
 * answers and a fixed token leave nothing due. For any other scene, a device is paired with the
 * given server for course pt and the decks are synchronised. Quiz mode is then turned off only for
 * "flip", the paired flag is raised, and the card page is found and awaited until it stops
 * loading. Last, "answered" picks a wrong option and "flip" shows the answer.
 */
#include "card_scenes.h"

#include "data/api/api_client.h"
#include "data/api/endpoints.h"
#include "data/next_emission.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "pages/card_page/card_page.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace tovira::screenshot {

namespace {

// This returns at once if the page is not loading. Otherwise it waits for each changed signal
// until loading ends.
QCoro::Task<> settle(CardPage* page) {
    while (page->loading())
        co_await nextEmission(page, &CardPage::changed);
}

} // namespace

QCoro::Task<bool> stageCards(QQuickWindow* window, QString scene, QString serverUrl) {
    const bool done = scene == u"done";
    if (done) {
        api::ApiClient::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9"));
        co_await setDeviceToken(QStringLiteral("screenshot"));
    } else {
        api::ApiClient::instance().setBaseUrl(serverUrl);
        const QStringList courses{QStringLiteral("pt")};
        co_await setDeviceToken(co_await api::createDevice(courses));
        co_await syncDecks();
    }
    // The sixth field is quizMode, which is false for "flip" so the grade buttons show instead of
    // options.
    saveSettings(settings().copyWith({}, {}, {}, {}, {}, scene != u"flip"));
    pairedNotifier().raise();

    // The page is searched for under the window and then under its content item. If neither search
    // finds it, the function returns false.
    auto* page = window->findChild<CardPage*>(QStringLiteral("cardController"));
    if (!page)
        page = window->contentItem()->findChild<CardPage*>(QStringLiteral("cardController"));
    if (!page)
        co_return false;
    co_await settle(page);
    // right is the index of the current card among the options, and the next index wraps: with 4
    // options and right = 3 it picks 0. The size check makes sure the chosen option is a different
    // card.
    if (scene == u"answered" && page->options().size() > 1) {
        const int right = int(std::find_if(page->options().cbegin(), page->options().cend(),
                                           [&](const DeckCard& c) { return c.id == page->card()->id; }) -
                              page->options().cbegin());
        page->chooseOption((right + 1) % int(page->options().size()));
    } else if (scene == u"flip") {
        page->showAnswer();
    }
    co_return true;
}

} // namespace tovira::screenshot
