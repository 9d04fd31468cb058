#pragma once

#include "data/api/records/verbs.h"
#include "verb_detail_page.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tovira {

// The verb tab: the verbs the server can conjugate, searched by infinitive or meaning, a typed
// conjugated form traced back to its verb, and the conjugation of the chosen verb.
class VerbsPage : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(VerbsPageController)
    Q_PROPERTY(int verbCount READ verbCount NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The list, top to bottom: {kind: "note", text} lines and {kind: "verb", verb, title, detail}
    // rows that open a verb.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The row the arrow keys chose, or -1.
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY changed)
public:
    explicit VerbsPage(QObject* parent = nullptr);

    [[nodiscard]] int verbCount() const { return int(m_verbs.size()); }
    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString& query);
    [[nodiscard]] bool busy() const { return m_showing; }
    [[nodiscard]] QVariantList rows() const { return m_rows; }
    [[nodiscard]] int current() const { return m_current; }
    void setCurrent(int row);

    // Asks the server for the verb list (at start, and again by the view while it is empty).
    Q_INVOKABLE void loadVerbs();
    // Moves the chosen row by `step` verb rows, skipping the note lines.
    Q_INVOKABLE void moveCurrent(int step);
    // Enter in the search field: the chosen row's verb, or else the text as typed.
    Q_INVOKABLE void submit();
    // Fetches the verb's conjugation and opens it, or says the verb cannot be conjugated. A newer
    // show supersedes one still on its way.
    Q_INVOKABLE void show(const QString& verb);
    // The user left the page: the conjugation on its way neither opens nor reports a failure.
    Q_INVOKABLE void dropShow();

Q_SIGNALS:
    void changed();
    // A conjugation arrived: the view shows it as a page over the shell. The page is a child of
    // this controller until the view deletes it.
    void opened(tovira::VerbDetailPage* detail);

private:
    QCoro::Task<> _loadVerbs();
    QCoro::Task<> _findForm(QString text);
    QCoro::Task<> _show(QString verb);
    // Rebuilds the list for the current query, starting a form look-up when one is wanted.
    void _list();

    QList<api::VerbRef> m_verbs;
    QString m_query;
    quint64 m_showCounter = 0;
    bool m_showing = false;
    QList<api::FormHit> m_hits;
    QString m_lookedUp;
    // The text of the newest look-up still on its way, so a redraw does not start it again.
    QString m_lookingUp;
    quint64 m_lookupCounter = 0;
    QVariantList m_rows;
    int m_current = -1;
};

} // namespace tovira
