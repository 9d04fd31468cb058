#pragma once

#include "data/api/records/translation.h"

#include <QString>
#include <exception>

// Turning a translation into a new card of the learner's deck.
namespace tovira::learn {

struct NewCard {
    QString term;
    QString trans;
    QString course;
};

// From Portuguese, the (corrected) Portuguese text is the term; otherwise the translation is, with
// the source as its meaning. The course is "pt" whenever Portuguese is on either side.
[[nodiscard]] NewCard newCard(const api::Translation& result);

// The banner for a failed add: the pairing hint when the device is not paired, the error's own
// text otherwise.
[[nodiscard]] QString failureText(const std::exception_ptr& failure);

} // namespace tovira::learn
