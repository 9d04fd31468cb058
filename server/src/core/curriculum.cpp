/*
 * Holds fixed tables of the course codes and each course's unit order. The lookups return an empty
 * list for an unknown course.
 */
#include "core/curriculum.h"

namespace {

// Unit order of the "pt" course. "mine" comes last and is skipped when content is loaded.
const std::vector<std::string> kPt = {
    "basics",   "frases", "numeros",    "verbos",   "tempo",       "comida",    "adjetivos", "familia",
    "casa",     "cidade", "burocracia", "trabalho", "madeira",     "fado",      "siglas",    "referencia",
    "natureza", "roupa",  "corpo",      "lugar",    "sentimentos", "adverbios", "gramatica", "mine"};
const std::vector<std::string> kEn = {"glue", "work",  "meetings", "writing", "social",
                                      "data", "money", "life",     "mine"};
const std::vector<std::string> kCourses = {"pt", "en"};
const std::vector<std::string> kNone;

} // namespace

const std::vector<std::string>& courseCodes() {
    return kCourses;
}

// Compares against literals rather than kCourses, so the two must name the same codes.
bool isCourse(std::string_view code) {
    return code == "pt" || code == "en";
}

const std::vector<std::string>& unitsOf(std::string_view course) {
    if (course == "pt")
        return kPt;
    if (course == "en")
        return kEn;
    return kNone;
}
