/*
 * Builds the pack list once, on first call, as a function-local static from build-time settings.
 * Each entry joins a fixed id with its title, entry count and size; installed() reports ids in
 * this order.
 */
#include "pack_catalogue.h"

#include "buildconfig.h"

namespace tovira::offline {

const QList<PackInfo>& packCatalogue() {
    using namespace buildconfig;
    static const QList<PackInfo> catalogue{
        {QStringLiteral("pt"), QString::fromUtf8(packPtTitle), packPtEntries, packPtSizeMb},
        {QStringLiteral("en"), QString::fromUtf8(packEnTitle), packEnEntries, packEnSizeMb},
        {QStringLiteral("examples"), QString::fromUtf8(packExamplesTitle), packExamplesEntries,
         packExamplesSizeMb},
        {QStringLiteral("ru_forms"), QString::fromUtf8(packRuFormsTitle), packRuFormsEntries,
         packRuFormsSizeMb},
    };
    return catalogue;
}

} // namespace tovira::offline
