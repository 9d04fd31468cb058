/*
 * Stages the progress and settings pages against a reference server. Both pair a new pt device and
 * sync decks through pairWithNewAccount, then wait for their page controller with waitForPage.
 * Progress posts graded answers for the first cards of the pt deck and loads its stats. Settings
 * adds a second course, syncs again, then points an offline dictionary at a local server that
 * never finishes sending a pack, so the download shows part way through.
 */
#include "page_scenes.h"

#include "data/api/api_client.h"
#include "data/api/endpoints.h"
#include "data/next_emission.h"
#include "data/offline_dict/offline_dict.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "data/store/settings.h"
#include "pages/progress/progress_page.h"
#include "pages/settings/settings_page.h"

#include <QCoroTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>

namespace tovira::screenshot {

namespace {

template <typename Page> Page* findPage(QQuickWindow* window, const QString& name) {
    if (auto* page = window->findChild<Page*>(name))
        return page;
    return window->contentItem()->findChild<Page*>(name);
}

// The page is made asynchronously after the first frame: wait for it.
template <typename Page> QCoro::Task<Page*> waitForPage(QQuickWindow* window, QString name) {
    // 100 tries 50 ms apart, about five seconds, before giving up with nullptr.
    for (int i = 0; i < 100; ++i) {
        if (Page* page = findPage<Page>(window, name))
            co_return page;
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    }
    co_return nullptr;
}

QCoro::Task<> pairWithNewAccount(QString serverUrl) {
    api::ApiClient::instance().setBaseUrl(serverUrl);
    const QStringList courses{QStringLiteral("pt")};
    co_await setDeviceToken(co_await api::createDevice(courses));
    co_await syncDecks();
}

// Answers every request with the first 37.5% of a body and then holds the connection open.
class StalledPackServer : public QTcpServer {
public:
    // Listens on a port picked by the system on localhost. Each readyRead drains the request
    // before answering, so the reply is written once per request burst, and the socket is never
    // closed.
    StalledPackServer() {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
                    socket->write(QByteArray(375000, '\0'));
                });
            }
        });
    }
    [[nodiscard]] QString url() const {
        // The port is known only after listen, so the URL is built from serverPort.
        return QStringLiteral("http://127.0.0.1:%1/packs-v1/").arg(serverPort());
    }
};

} // namespace

QCoro::Task<bool> stageProgress(QQuickWindow* window, QString serverUrl) {
    co_await pairWithNewAccount(serverUrl);
    const Deck deck = deckCache().get(QStringLiteral("pt"));
    if (!deck)
        co_return false;
    const QString exercises[] = {QStringLiteral("app_term_trans"), QStringLiteral("app_listen"),
                                 QStringLiteral("app_trans_term")};
    // 18 grades with exercise kinds cycled by i % 3: card 0 gets 3 on app_term_trans, card 1 gets
    // 4 on app_listen, card 2 gets 1 on app_trans_term. A deck shorter than 18 gets one answer per
    // card.
    const int grades[] = {3, 4, 1, 3, 2, 3, 4, 3, 1, 3, 3, 2, 4, 3, 3, 1, 3, 4};
    for (qsizetype i = 0; i < deck->size() && i < qsizetype(std::size(grades)); ++i)
        co_await api::postAnswer(deck->at(i).id, grades[i], exercises[i % 3]);
    ProgressPage* page = co_await waitForPage<ProgressPage>(window, QStringLiteral("progressController"));
    if (!page)
        co_return false;
    page->load();
    // Re-checks on each changed signal until loading ends or the page is no longer paired.
    while (page->loading() && page->paired())
        co_await nextEmission(page, &ProgressPage::changed);
    co_return page->paired() && page->hasStats();
}

QCoro::Task<bool> stageSettings(QQuickWindow* window, QString serverUrl) {
    co_await pairWithNewAccount(serverUrl);
    // Courses pt and en with the flag true; decks are synced again after the course list changes.
    saveSettings(settings().copyWith(QStringList{QStringLiteral("pt"), QStringLiteral("en")}, true));
    co_await syncDecks();
    SettingsPage* page = co_await waitForPage<SettingsPage>(window, QStringLiteral("settingsController"));
    if (!page)
        co_return false;
    // Lives until the picture is taken and the program ends.
    auto* packs = new StalledPackServer;
    // The dict is a child of the page and becomes the server's parent, so both are deleted when
    // the page is.
    auto* dict = new OfflineDict({packs->url()}, page);
    packs->setParent(dict);
    page->setDict(dict);
    page->refresh();
    page->downloadPack(QStringLiteral("en"));
    const QString pack = QStringLiteral("en");
    // Waits until the pack shows progress above zero or drops out of the progress map; success
    // means it is still listed.
    while (dict->progress().contains(pack) && dict->progress().value(pack) == 0)
        co_await nextEmission(&dict->revision(), &Counter::changed);
    co_return dict->progress().contains(pack);
}

} // namespace tovira::screenshot
