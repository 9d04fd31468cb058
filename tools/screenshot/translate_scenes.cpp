/*
 * Stages the translate page: registers a pt device, syncs decks, waits for the page controller and
 * translates two sentences, one in each direction. The phrasebook scene clears the page and
 * succeeds when it has phrases. The corrected scene clears, chooses pt as the source language and
 * translates a Brazilian sentence, succeeding when the result carries corrections.
 */
#include "translate_scenes.h"

#include "data/api/api_client.h"
#include "data/api/endpoints.h"
#include "data/store/deck_cache.h"
#include "data/store/device_token.h"
#include "pages/translate/translate_page.h"

#include <QCoroTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace tovira::screenshot {

namespace {

QCoro::Task<> pause(int ms) {
    QTimer timer;
    timer.start(ms);
    co_await timer;
}

// Types the text into the field, translates it at once and waits for the answer; false when none
// came.
QCoro::Task<bool> translated(QQuickWindow* window, TranslatePage* page, QString text) {
    // ended is captured by reference, so the connection is dropped before this coroutine returns
    // and the lambda never outlives it.
    bool ended = false;
    const QMetaObject::Connection connection =
        QObject::connect(page, &TranslatePage::translationFinished, page, [&ended] { ended = true; });
    if (QQuickItem* field = window->findChild<QQuickItem*>(QStringLiteral("translateInput")))
        field->setProperty("text", text);
    page->translateNow();
    // 300 tries 100 ms apart, thirty seconds at most.
    for (int i = 0; i < 300 && !ended; ++i)
        co_await pause(100);
    QObject::disconnect(connection);
    if (!page->error().isEmpty())
        qCritical().noquote() << "the translation failed:" << page->error();
    // Both a timeout and a reported error count as failure.
    co_return ended && page->error().isEmpty();
}

} // namespace

QCoro::Task<bool> stageTranslate(QQuickWindow* window, QString scene, QString serverUrl) {
    api::ApiClient::instance().setBaseUrl(serverUrl);
    const QStringList courses{QStringLiteral("pt")};
    co_await setDeviceToken(co_await api::createDevice(courses));
    co_await syncDecks();
    TranslatePage* page = nullptr;
    for (int i = 0; i < 50 && !page; ++i) {
        co_await pause(100);
        page = window->findChild<TranslatePage*>(QStringLiteral("translateController"));
    }
    if (!page)
        co_return false;
    if (!co_await translated(window, page, QStringLiteral("Obrigado pela ajuda!")) ||
        !co_await translated(window, page, QStringLiteral("Where is the train station?")))
        co_return false;
    if (scene == u"phrasebook") {
        page->clear();
        co_return !page->phrases().isEmpty();
    }
    // Only the corrected scene gets here, so the phrasebook scene's translations are the two
    // above.
    page->clear();
    page->chooseFrom(QStringLiteral("pt"));
    const bool shown =
        co_await translated(window, page, QStringLiteral("Você pegou o trem para o trabalho?"));
    // Room for the examples that follow the answer.
    co_await pause(600);
    // result() is tested before its corrections are read.
    co_return shown && page->result() && !page->result()->corrections.isEmpty();
}

} // namespace tovira::screenshot
