#pragma once

#include "data/api/records/stats.h"
#include "data/api/records/units.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tovira {

// The statistics tab: the account's numbers and the primary course's units from the server, or
// the last saved numbers with an offline mark when the server cannot be asked or read.
class ProgressPage : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ProgressPageController)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool paired READ paired NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(QString course READ course NOTIFY changed)
    // Why the numbers shown are not fresh ones; empty when there is nothing to say.
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
    Q_PROPERTY(bool hasStats READ hasStats NOTIFY changed)
    // [{value, label}] for "Learned", "Due now" and "Retention".
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QString answersLine READ answersLine NOTIFY changed)
    // [{n, barHeight, letter}], at most 14.
    Q_PROPERTY(QVariantList forecast READ forecast NOTIFY changed)
    Q_PROPERTY(QString cipleOverall READ cipleOverall NOTIFY changed)
    Q_PROPERTY(QString cipleWords READ cipleWords NOTIFY changed)
    // [{label, fraction (-1 when not measured), text}]
    Q_PROPERTY(QVariantList cipleRows READ cipleRows NOTIFY changed)
    // [{name, n, pct, band: "high" | "mid" | "low" | "none"}]
    Q_PROPERTY(QVariantList exercises READ exercises NOTIFY changed)
    // [{term, trans, lapses}], at most 6.
    Q_PROPERTY(QVariantList weakest READ weakest NOTIFY changed)
    // [{unit, open, counts, started, learned}] with started and learned as shares of the total.
    Q_PROPERTY(QVariantList units READ unitRows NOTIFY changed)
public:
    explicit ProgressPage(QObject* parent = nullptr);

    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool paired() const { return m_paired; }
    [[nodiscard]] bool offline() const { return m_offline; }
    [[nodiscard]] QString course() const { return m_course; }
    [[nodiscard]] QString reason() const { return m_reason; }
    [[nodiscard]] bool hasStats() const { return m_stats.has_value(); }
    [[nodiscard]] const std::optional<api::Stats>& stats() const { return m_stats; }
    [[nodiscard]] const QList<api::UnitStat>& rawUnits() const { return m_units; }

    [[nodiscard]] QVariantList tiles() const;
    [[nodiscard]] QString answersLine() const;
    [[nodiscard]] QVariantList forecast() const;
    [[nodiscard]] QString cipleOverall() const;
    [[nodiscard]] QString cipleWords() const;
    [[nodiscard]] QVariantList cipleRows() const;
    [[nodiscard]] QVariantList exercises() const;
    [[nodiscard]] QVariantList weakest() const;
    [[nodiscard]] QVariantList unitRows() const;

    // Asks the server again (also a pull on the list, the refresh button and F5).
    Q_INVOKABLE void load();

Q_SIGNALS:
    void changed();
    // A load has ended, however it ended.
    void loaded();

private:
    QCoro::Task<> _load();
    void _onPairing();
    // The saved statistics with the offline mark; `reason` says why they are shown.
    void _showCached(QString reason);

    bool m_loading = true;
    bool m_paired = true;
    bool m_offline = false;
    QString m_reason;
    std::optional<api::Stats> m_stats;
    QList<api::UnitStat> m_units;
    QString m_course;
    quint64 m_loadGeneration = 0;
};

} // namespace tovira
