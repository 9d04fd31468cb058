/*
 * Drives the coach page through a short café conversation so a screenshot can be taken. stageCoach
 * points the API client at the server, registers a pt device, stores its token, raises the paired
 * notifier and switches the shell to page 0. It then polls for the page controller and waits for
 * it to go idle through settled after each step: loading scenes, opening scene 0, and sending each
 * of two replies through say. The picker scene then stops the scene and waits again; any other
 * scene ends with whether a scene is still open.
 */
#include "coach_scenes.h"

#include "data/api/api_client.h"
#include "data/api/endpoints.h"
#include "data/store/device_token.h"
#include "pages/coach/coach_page.h"

#include <QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace tovira::screenshot {

namespace {

// Awaiting the QTimer resumes the coroutine on its timeout, so the event loop keeps running during
// the pause.
QCoro::Task<> pause(int ms) {
    QTimer timer;
    timer.start(ms);
    co_await timer;
}

// Waits until the page is idle: false when it is gone or did not settle in ten seconds.
QCoro::Task<bool> settled(QPointer<CoachPage> page) {
    // 100 rounds of 100 ms make the ten seconds; the QPointer is tested first because the page can
    // be destroyed while suspended.
    for (int i = 0; i < 100; ++i) {
        if (!page)
            co_return false;
        if (!page->busy() && !page->loading())
            co_return true;
        co_await pause(100);
    }
    co_return false;
}

// The reply is set before send is called, and the result is settled's.
QCoro::Task<bool> say(QPointer<CoachPage> page, QString text) {
    page->setReply(text);
    page->send();
    co_return co_await settled(page);
}

} // namespace

QCoro::Task<bool> stageCoach(QQuickWindow* window, QString scene, QString serverUrl) {
    api::ApiClient::instance().setBaseUrl(serverUrl);
    const QStringList courses{QStringLiteral("pt")};
    co_await setDeviceToken(co_await api::createDevice(courses));
    pairedNotifier().raise();
    if (QObject* shell = window->findChild<QObject*>(QStringLiteral("shellController")))
        shell->setProperty("currentIndex", 0);
    QPointer<CoachPage> page;
    // Up to 50 tries 100 ms apart, about five seconds, looking first among the window's children
    // and then under its content item.
    for (int i = 0; i < 50 && !page; ++i) {
        co_await pause(100);
        page = window->findChild<CoachPage*>(QStringLiteral("coachController"));
        if (!page)
            page = window->contentItem()->findChild<CoachPage*>(QStringLiteral("coachController"));
    }
    // Short-circuit order matters: settled is awaited only for a found page, and scenes are read
    // only once the page is idle.
    if (!page || !co_await settled(page) || page->scenes().isEmpty()) {
        qWarning() << "the coach page did not load its scenes:" << (page ? page->errorLine() : QString());
        co_return false;
    }
    page->open(0);
    // The scene is open once its first line has come.
    for (int i = 0; i < 100 && page && page->lines().isEmpty(); ++i)
        co_await pause(100);
    if (!page || page->lines().isEmpty() || !co_await settled(page) ||
        !co_await say(page, QStringLiteral("Queria uma bica, por favor.")) ||
        !co_await say(page, QStringLiteral("Tem sorvete?")))
        co_return false;
    // Only "picker" stops the scene; any other value, "conversation" included, keeps it open.
    if (scene == u"picker") {
        page->stop();
        co_return co_await settled(page);
    }
    co_return page->sceneOpen();
}

} // namespace tovira::screenshot
