/*
 * Defines each declared category under the "tovira." prefix, so logging rules such as
 * "tovira.sync.debug=false" can switch messages per area.
 */
#include "log_categories.h"

namespace tovira {

Q_LOGGING_CATEGORY(lcStore, "tovira.store")
Q_LOGGING_CATEGORY(lcApi, "tovira.api")
Q_LOGGING_CATEGORY(lcSync, "tovira.sync")
Q_LOGGING_CATEGORY(lcCards, "tovira.cards")
Q_LOGGING_CATEGORY(lcPairing, "tovira.pairing")
Q_LOGGING_CATEGORY(lcAudio, "tovira.audio")
Q_LOGGING_CATEGORY(lcReminders, "tovira.reminders")
Q_LOGGING_CATEGORY(lcPacks, "tovira.packs")
Q_LOGGING_CATEGORY(lcProgress, "tovira.progress")
Q_LOGGING_CATEGORY(lcSettings, "tovira.settings")
Q_LOGGING_CATEGORY(lcVerbs, "tovira.verbs")
Q_LOGGING_CATEGORY(lcDictionary, "tovira.dictionary")
Q_LOGGING_CATEGORY(lcTranslate, "tovira.translate")
Q_LOGGING_CATEGORY(lcReader, "tovira.reader")
Q_LOGGING_CATEGORY(lcCoach, "tovira.coach")

} // namespace tovira
