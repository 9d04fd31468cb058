#include "notify.h"

#include "data/clock.h"
#include "data/detached.h"
#include "data/store/review_schedule.h"
#include "data/store/settings.h"
#include "platform/local_notifications.h"
#include "platform/plugin_registry.h"
#include "platform/timezone_name.h"
#include "reminder_plan.h"

#include <QPointer>
#include <QTimeZone>

namespace tovira::notify {

namespace {

struct State {
    bool initialised = false;
    QTimeZone zone;
    // Raised by every rebuild and cancel, so that an older rebuild still running stops
    // instead of scheduling over the newer state.
    quint64 generation = 0;
};

State& state() {
    static State s;
    return s;
}

QTimeZone deviceZone() {
    auto* names = PluginRegistry::instance().get<TimeZoneName>(plugin_names::timeZoneName);
    const QTimeZone zone(names ? names->zoneName().toUtf8() : QByteArray());
    return zone.isValid() ? zone : QTimeZone(QByteArrayLiteral("Europe/Lisbon"));
}

QPointer<LocalNotifications> _plugin() {
    auto* plugin = PluginRegistry::instance().get<LocalNotifications>(plugin_names::localNotifications);
    if (!plugin)
        throw NotificationError("No local-notification scheduler");
    return plugin;
}

// The scheduler may go away while a call is awaited (the app is closing).
LocalNotifications& stillThere(const QPointer<LocalNotifications>& plugin) {
    if (!plugin)
        throw NotificationError("The local-notification scheduler is gone");
    return *plugin;
}

} // namespace

QCoro::Task<> initNotifications() {
    if (state().initialised)
        co_return;
    // Qt reads the zone database of the system on demand; there is nothing to load first.
    state().zone = deviceZone();
    const QPointer<LocalNotifications> plugin = _plugin();
    co_await plugin->initialize();
    stillThere(plugin);
    state().initialised = true;
}

QCoro::Task<bool> requestNotificationPermission() {
    co_await initNotifications();
    const QPointer<LocalNotifications> plugin = _plugin();
    const bool allowed = co_await plugin->requestPermission();
    co_return allowed;
}

QCoro::Task<> rescheduleReminders() {
    const quint64 run = ++state().generation;
    co_await initNotifications();
    const QPointer<LocalNotifications> plugin = _plugin();
    co_await plugin->cancelAll();
    if (run != state().generation)
        co_return;
    const Settings current = settings();
    if (!current.notify)
        co_return;
    const QList<DeckCard> due = dueSoon(current.primaryCourse());
    const QList<ScheduledNotification> plan =
        planReminders(clock::now().toTimeZone(state().zone), current, due);
    // The whole set in one call: the desktop scheduler writes its file once per rebuild.
    if (!plan.isEmpty())
        co_await stillThere(plugin).schedule(plan);
}

QCoro::Task<> cancelReminders() {
    ++state().generation;
    co_await initNotifications();
    const QPointer<LocalNotifications> plugin = _plugin();
    co_await plugin->cancelAll();
}

QCoro::Task<int> pendingCount() {
    co_await initNotifications();
    const QPointer<LocalNotifications> plugin = _plugin();
    const int count = co_await plugin->pendingCount();
    co_return count;
}

void rescheduleRemindersInBackground() {
    // A failure keeps the old schedule; the next synchronisation, answer or change of settings
    // rebuilds it.
    detached(lcReminders, [] { return rescheduleReminders(); });
}

} // namespace tovira::notify
