// Renders the app's window to a PNG for a look at a change, with its own empty data folder so
// the user's files are neither read nor written.

#include "card_scenes.h"
#include "coach_scenes.h"
#include "dictionary_scenes.h"
#include "main/tovira_app.h"
#include "page_scenes.h"
#include "platform/plugin_registry.h"
#include "reader_scenes.h"
#include "register_generated_plugins.h"
#include "theme/theme.h"
#include "translate_scenes.h"
#include "verb_scenes.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Logs the message without quotes and gives exit code 1 for main to return.
int fail(const QString& message) {
    qCritical().noquote() << message;
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tovira-screenshot"));
    // Test mode moves the standard locations to test folders; removing the data folder before
    // anything starts makes each run begin empty.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the Tovira window to a PNG file."));
    parser.addHelpOption();
    // The index is applied to the shell below, and most staging options then switch to their own
    // page.
    parser.addOption({QStringLiteral("page"), QStringLiteral("Page index 0-6 (default 2)."),
                      QStringLiteral("index"), QStringLiteral("2")});
    parser.addOption({QStringLiteral("light"), QStringLiteral("Use the light theme (default dark).")});
    parser.addOption({QStringLiteral("drawer"), QStringLiteral("Open the side drawer.")});
    parser.addOption({QStringLiteral("card"),
                      QStringLiteral("Show the card page in a state: question, answered, flip or done."),
                      QStringLiteral("scene")});
    parser.addOption({QStringLiteral("progress"),
                      QStringLiteral("Show the progress page paired, after a morning's reviews.")});
    parser.addOption({QStringLiteral("settings"),
                      QStringLiteral("Show the settings page paired, with one pack downloading.")});
    parser.addOption({QStringLiteral("verbs"),
                      QStringLiteral("Show the verbs page in a scene: form (a typed form) or detail (pôr)."),
                      QStringLiteral("scene")});
    parser.addOption({QStringLiteral("dictionary"),
                      QStringLiteral("Show the dictionary page in a state: query or entry."),
                      QStringLiteral("scene")});
    parser.addOption({QStringLiteral("translate"),
                      QStringLiteral("Show the translate page in a scene: corrected or phrasebook."),
                      QStringLiteral("scene")});
    parser.addOption({QStringLiteral("reader"), QStringLiteral("Show the reader with a notice read.")});
    parser.addOption({QStringLiteral("coach"),
                      QStringLiteral("Show the coach page in a state: picker or conversation."),
                      QStringLiteral("scene")});
    parser.addOption(
        {QStringLiteral("server"),
         QStringLiteral(
             "A running reference server, for --card, --dictionary, --verbs, --progress and --settings."),
         QStringLiteral("url")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("Window size (default 480x860)."),
                      QStringLiteral("WxH"), QStringLiteral("480x860")});
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The PNG file to write."));
    parser.process(app);
    // Exactly one positional argument, the output path, is required.
    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("Give one output file."));
    const QString output = parser.positionalArguments().first();
    // "480x860" splits into "480" and "860"; each part is later turned into a number with toInt,
    // which gives 0 for text that is not a number.
    const QStringList size = parser.value(QStringLiteral("size")).split(u'x');
    if (size.size() != 2)
        return fail(QStringLiteral("--size takes WIDTHxHEIGHT"));

    tovira::prepareApplication();
    // The second entry holds a name with the process id, for example tovira-screenshot-1234, so
    // separate runs get distinct names.
    tovira::host::RegisterGeneratedPlugins(
        tovira::PluginRegistry::instance(),
        {QString(), QStringLiteral("tovira-screenshot-%1").arg(QCoreApplication::applicationPid())}, &app);
    QQmlApplicationEngine engine;
    tovira::startApp(engine);
    // The theme is set after startApp: light only with --light, dark otherwise.
    tovira::theme::themeNotifier().set(parser.isSet(QStringLiteral("light")));
    // The first root object is taken as the window; no root, or a root that is not a QQuickWindow,
    // ends the run with an error.
    auto* window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return fail(QStringLiteral("The window did not load."));
    window->resize(size[0].toInt(), size[1].toInt());
    // Without a shell controller the page is left as loaded.
    if (QObject* shell = window->findChild<QObject*>(QStringLiteral("shellController")))
        shell->setProperty("currentIndex", parser.value(QStringLiteral("page")).toInt());
    if (parser.isSet(QStringLiteral("drawer")))
        QMetaObject::invokeMethod(window, "openDrawer");

    // Let animations (theme colours, the drawer) settle before the picture is taken.
    const auto takePicture = [&] {
        // Fires 900 ms after takePicture is called, grabs the window and saves it; exit code 0
        // only when the PNG was written, and exit ends the exec below.
        QTimer::singleShot(900, &app, [&] {
            const bool saved = window->grabWindow().save(output);
            QApplication::exit(saved ? 0 : 1);
        });
    };
    // Switches the shell to index, then starts a coroutine that stages the page with the window
    // and the --server value. The coroutine is called at once, so it runs to its first suspension,
    // and the rest goes on from the event loop once exec runs.
    const auto stagePage = [&](int index, auto stage, const char* what) {
        if (QObject* shell = window->findChild<QObject*>(QStringLiteral("shellController")))
            shell->setProperty("currentIndex", index);
        // Arguments go in by value because the coroutine outlives this call; an exception thrown
        // while staging is logged and counts as a failure, which exits with code 1.
        [](QQuickWindow* w, QString server, auto staging, const char* name, auto then) -> QCoro::Task<> {
            bool staged = false;
            try {
                staged = co_await staging(w, server);
            } catch (const std::exception& error) {
                qCritical() << "could not stage the" << name << "page:" << error.what();
            }
            if (staged)
                then();
            else
                QApplication::exit(1);
        }(window, parser.value(QStringLiteral("server")), stage, what, takePicture);
    };
    // Only the first set option is used, checked in this order: progress, reader, settings, card,
    // verbs, dictionary, translate, coach.
    if (parser.isSet(QStringLiteral("progress"))) {
        stagePage(5, &tovira::screenshot::stageProgress, "progress");
    } else if (parser.isSet(QStringLiteral("reader"))) {
        // The reader keeps the --page index, because stageReader opens it over the shell from the
        // drawer.
        stagePage(parser.value(QStringLiteral("page")).toInt(), &tovira::screenshot::stageReader, "reader");
    } else if (parser.isSet(QStringLiteral("settings"))) {
        stagePage(6, &tovira::screenshot::stageSettings, "settings");
    } else if (parser.isSet(QStringLiteral("card"))) {
        if (QObject* shell = window->findChild<QObject*>(QStringLiteral("shellController")))
            shell->setProperty("currentIndex", 1);
        // Card staging takes the scene name from --card and handles failure like stagePage: a
        // logged exception or a false result exits with code 1.
        [](QQuickWindow* w, QString scene, QString server, auto then) -> QCoro::Task<> {
            bool staged = false;
            try {
                staged = co_await tovira::screenshot::stageCards(w, scene, server);
            } catch (const std::exception& error) {
                qCritical() << "could not stage the card page:" << error.what();
            }
            if (staged)
                then();
            else
                QApplication::exit(1);
        }(window, parser.value(QStringLiteral("card")), parser.value(QStringLiteral("server")), takePicture);
    } else if (parser.isSet(QStringLiteral("verbs"))) {
        if (QObject* shell = window->findChild<QObject*>(QStringLiteral("shellController")))
            shell->setProperty("currentIndex", 4);
        // A true result takes the picture; a false one exits with code 1.
        [](QQuickWindow* w, QString scene, QString server, auto then) -> QCoro::Task<> {
            if (co_await tovira::screenshot::stageVerbs(w, scene, server))
                then();
            else
                QApplication::exit(1);
        }(window, parser.value(QStringLiteral("verbs")), parser.value(QStringLiteral("server")), takePicture);
    } else if (parser.isSet(QStringLiteral("dictionary"))) {
        // The shell is not switched here, because stageDictionary switches it to page 3 itself.
        [](QQuickWindow* w, QString scene, QString server, auto then) -> QCoro::Task<> {
            bool staged = false;
            try {
                staged = co_await tovira::screenshot::stageDictionary(w, scene, server);
            } catch (const std::exception& error) {
                qCritical() << "could not stage the dictionary page:" << error.what();
            }
            if (staged)
                then();
            else
                QApplication::exit(1);
        }(window, parser.value(QStringLiteral("dictionary")), parser.value(QStringLiteral("server")),
                                                                      takePicture);
    } else if (parser.isSet(QStringLiteral("translate"))) {
        const QString scene = parser.value(QStringLiteral("translate"));
        // The lambda captures the scene, so stageTranslate fits stagePage's two-argument staging
        // call.
        stagePage(
            2,
            [scene](QQuickWindow* w, QString server) {
                return tovira::screenshot::stageTranslate(w, scene, server);
            },
            "translate");
    } else if (parser.isSet(QStringLiteral("coach"))) {
        const QString scene = parser.value(QStringLiteral("coach"));
        stagePage(
            0,
            [scene](QQuickWindow* w, QString server) {
                return tovira::screenshot::stageCoach(w, scene, server);
            },
            "coach");
    } else {
        // Without a staging option, the picture shows the page chosen by --page.
        takePicture();
    }
    // Runs until takePicture or a failed staging calls exit; every staging coroutine needs this
    // loop to resume.
    return QApplication::exec();
}
