#pragma once

class QQmlApplicationEngine;
class QQmlEngine;

namespace tovira {

// Application-wide set-up that must precede any view: style, fonts, locale.
void prepareApplication();
// Makes an engine find the app's views (the host and the tests load them the same way).
void prepareEngine(QQmlEngine& engine);
// The start-up: the theme flag, the settings, then the root view. No network before the first
// frame: the shell starts talking to the server once it exists.
void startApp(QQmlApplicationEngine& engine);

} // namespace tovira
