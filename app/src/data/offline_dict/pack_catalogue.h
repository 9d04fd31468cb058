#pragma once

#include <QList>
#include <QString>

namespace tovira::offline {

// One downloadable pack as the settings page lists it.
struct PackInfo {
    QString id;
    QString title; // an interface text, shown through t()
    int entries = 0;
    double sizeMb = 0; // download size, shown with one decimal
};

// The four packs in their fixed order: "pt", "en", "examples", "ru_forms". Titles, counts and
// sizes are build-time settings taken from the packs the reference server builds.
[[nodiscard]] const QList<PackInfo>& packCatalogue();

} // namespace tovira::offline
