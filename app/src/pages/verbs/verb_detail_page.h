#pragma once

#include "data/api/records/verbs.h"
#include "data/store/deck_card.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tovira {

// One verb's page: its meaning and dictionary article, its examples, and its forms tense by
// tense, one group of tenses (past, present or future) at a time.
class VerbDetailPage : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(VerbDetailController)
    QML_UNCREATABLE("Made by the verbs page with a conjugation")
    Q_PROPERTY(QString verb READ verb CONSTANT)
    Q_PROPERTY(QString meaning READ meaning NOTIFY changed)
    Q_PROPERTY(QString participleLine READ participleLine CONSTANT)
    Q_PROPERTY(int section READ section NOTIFY changed)
    Q_PROPERTY(QStringList groupNames READ groupNames CONSTANT)
    Q_PROPERTY(QString group READ group WRITE setGroup NOTIFY changed)
    // The article's senses: [{trans, note}].
    Q_PROPERTY(QVariantList meanings READ meanings NOTIFY changed)
    Q_PROPERTY(QStringList synonyms READ synonyms NOTIFY changed)
    Q_PROPERTY(QString grammar READ grammar NOTIFY changed)
    Q_PROPERTY(QString exampleText READ exampleText NOTIFY changed)
    Q_PROPERTY(QString exampleTranslation READ exampleTranslation NOTIFY changed)
    // [{t, trans}].
    Q_PROPERTY(QVariantList collocations READ collocations NOTIFY changed)
    // [{t, tags}], the tags as readable labels joined by ", ".
    Q_PROPERTY(QVariantList corpus READ corpus NOTIFY changed)
    // "Loading…" until the dictionary look-up ends, then "—" unless it brought a card with an
    // article (empty then): a look-up that fails or finds no card must not leave it loading.
    Q_PROPERTY(QString examplesPlaceholder READ examplesPlaceholder NOTIFY changed)
    // The current group's sub-groups that keep a tense:
    // [{label, tenses: [{key, title, description, rows: [{pronoun, form}]}]}].
    Q_PROPERTY(QVariantList subGroups READ subGroups NOTIFY changed)
public:
    VerbDetailPage(api::Conjugation conjugation, QObject* parent = nullptr);

    [[nodiscard]] QString verb() const { return m_conjugation.verb; }
    [[nodiscard]] QString meaning() const;
    [[nodiscard]] QString participleLine() const;
    [[nodiscard]] int section() const { return m_section; }
    [[nodiscard]] QStringList groupNames() const;
    [[nodiscard]] QString group() const { return m_group; }
    void setGroup(const QString& group);
    [[nodiscard]] QVariantList meanings() const;
    [[nodiscard]] QStringList synonyms() const;
    [[nodiscard]] QString grammar() const;
    [[nodiscard]] QString exampleText() const;
    [[nodiscard]] QString exampleTranslation() const;
    [[nodiscard]] QVariantList collocations() const;
    [[nodiscard]] QVariantList corpus() const;
    [[nodiscard]] QString examplesPlaceholder() const;
    [[nodiscard]] QVariantList subGroups() const;
    [[nodiscard]] const std::optional<DeckCard>& card() const { return m_card; }

    // Highlights a section's chip (0 dictionary, 1 examples, 2 verb forms); the view scrolls.
    Q_INVOKABLE void jump(int section);
    // The group `step` places to the right or left, stopping at the ends.
    Q_INVOKABLE void stepGroup(int step);
    // The view that showed the page is gone: the page goes too.
    Q_INVOKABLE void release() { deleteLater(); }
    // Speaks a Portuguese text, slowly when asked.
    Q_INVOKABLE void speak(const QString& text, bool slow = false);

Q_SIGNALS:
    void changed();
    // The dictionary look-up ended, with or without a card.
    void cardLookedUp();

private:
    QCoro::Task<> _lookUp();
    [[nodiscard]] const api::Entry* _article() const;

    api::Conjugation m_conjugation;
    QString m_group;
    int m_section = 0;
    std::optional<DeckCard> m_card;
    bool m_lookedUp = false;
};

} // namespace tovira
