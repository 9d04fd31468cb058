#pragma once

#include "data/api/records/entry.h"
#include "data/api/records/verbs.h"
#include "data/store/deck_card.h"

#include <QStringList>
#include <QVariantList>

// What the entry sheet draws from a card and its article, as rows the view binds to.
namespace tovira::entry_sections {

// The conjugation chooser's groups in order, and the tense keys of each in order.
[[nodiscard]] const QStringList& tenseGroups();
[[nodiscard]] QStringList tenseKeys(const QString& group);

// {text, accent} per chip: part of speech, gender, unit (the accent chip), then each tag.
[[nodiscard]] QVariantList chips(const DeckCard& card);
// {text, note} per meaning.
[[nodiscard]] QVariantList meanings(const api::Entry& entry);
// {t, trans} per collocation.
[[nodiscard]] QVariantList collocations(const api::Entry& entry);
// {text, tags} per corpus line: the labels named for people, joined by ", ".
[[nodiscard]] QVariantList corpus(const api::Entry& entry);
// {text, src} per quotation.
[[nodiscard]] QVariantList literature(const api::Entry& entry);
// {key, forms} per tense of the group whose forms are not empty, in the group's order.
[[nodiscard]] QVariantList groupTables(const api::Conjugation& conjugation, const QString& group);
// {key, forms} per tense of the article's own forms, in their order.
[[nodiscard]] QVariantList articleTables(const api::Entry& entry);

// The verb a card's term names: a trailing reflexive "-se" dropped, trimmed.
[[nodiscard]] QString verbOf(const QString& term);
// Term, " — ", then the meaning in the interface language.
[[nodiscard]] QString copyText(const DeckCard& card);
// The copy text, the example on its own line, then the app's web address.
[[nodiscard]] QString shareText(const DeckCard& card);

} // namespace tovira::entry_sections
