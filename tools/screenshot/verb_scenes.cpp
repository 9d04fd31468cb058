/*
 * Stages the verbs page against a server without pairing a device. It waits for the page
 * controller, loads the verbs and polls until any exist. The detail scene opens pôr and waits for
 * the opened signal; any other scene types the form pus and waits for more than one row.
 */
#include "verb_scenes.h"

#include "data/api/api_client.h"
#include "data/next_emission.h"
#include "pages/verbs/verbs_page.h"

#include <QCoroTimer>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>

namespace tovira::screenshot {

namespace {

using namespace std::chrono_literals;

// The pages other than the first are made after the first frame.
QCoro::Task<VerbsPage*> verbsPage(QQuickWindow* window) {
    // 200 tries 50 ms apart, ten seconds, checking the window and then its content item.
    for (int i = 0; i < 200; ++i) {
        if (auto* page = window->findChild<VerbsPage*>(QStringLiteral("verbsController")))
            co_return page;
        if (auto* page = window->contentItem()->findChild<VerbsPage*>(QStringLiteral("verbsController")))
            co_return page;
        co_await QCoro::sleepFor(50ms);
    }
    co_return nullptr;
}

// Polls done for up to ten seconds and returns a final call of it, so a success on the last round
// still counts.
QCoro::Task<bool> until(std::function<bool()> done) {
    for (int i = 0; i < 200 && !done(); ++i)
        co_await QCoro::sleepFor(50ms);
    co_return done();
}

} // namespace

QCoro::Task<bool> stageVerbs(QQuickWindow* window, QString scene, QString serverUrl) {
    api::ApiClient::instance().setBaseUrl(serverUrl);
    // A QPointer lets the predicates see the page turn null if it is destroyed while waiting.
    QPointer<VerbsPage> page = co_await verbsPage(window);
    if (!page)
        co_return false;
    page->loadVerbs();
    if (!co_await until([&] { return page && page->verbCount() > 0; }))
        co_return false;
    if (scene == u"detail") {
        page->show(QStringLiteral("pôr"));
        co_await nextEmission(page.data(), &VerbsPage::opened);
        co_return true;
    }
    page->setQuery(QStringLiteral("pus"));
    co_return co_await until([&] { return page && page->rows().size() > 1; });
}

} // namespace tovira::screenshot
