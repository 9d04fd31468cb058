/*
 * Builds the deck card for a translation result and turns a failed add's exception into banner
 * text; the add-to-deck coroutine in translate_requests.cpp calls both.
 */
#include "learn_request.h"

#include "data/api/api_exception.h"

namespace tovira::learn {

NewCard newCard(const api::Translation& result) {
    const QString& direction = result.direction;
    const bool fromPortuguese = direction.startsWith(QLatin1String("pt"));
    NewCard card;
    if (fromPortuguese) {
        card.term = result.correctedSource.value_or(result.source);
        card.trans = result.translation;
    } else {
        card.term = result.translation;
        card.trans = result.source;
    }
    // For example, "en->pt" gives the Portuguese translation as term, the English source as trans,
    // and course "pt". "en->ru" gives the Russian translation as term and course "en".
    card.course = fromPortuguese || direction.endsWith(QLatin1String("->pt")) ? QStringLiteral("pt")
                                                                              : QStringLiteral("en");
    return card;
}

QString failureText(const std::exception_ptr& failure) {
    try {
        // Rethrowing lets the catch clauses choose the text by exception type, the most specific
        // first.
        std::rethrow_exception(failure);
    } catch (const api::ApiException& e) {
        return e.isUnpaired() ? QStringLiteral("Pair the device first (Settings)") : e.message();
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        return text.isEmpty() ? QStringLiteral("Could not add the word") : text;
    } catch (...) {
        return QStringLiteral("Could not add the word");
    }
}

} // namespace tovira::learn
