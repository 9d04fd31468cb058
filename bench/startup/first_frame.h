#pragma once

#include <QGuiApplication>
#include <QQuickWindow>
#include <cstdio>

// Tells the bench, on standard output, when the first window has shown its first frame.
inline void reportFirstFrame() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window)) {
            QObject::connect(quick, &QQuickWindow::frameSwapped, quick, [] {
                static bool told = false;
                if (told)
                    return;
                told = true;
                std::fputs("frame\n", stdout);
                std::fflush(stdout);
            });
            return;
        }
    }
}
