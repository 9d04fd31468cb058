/*
 * Maps a course code to the fixed order of its units. The lists are built once as function statics
 * and returned by reference, so a caller can keep that reference for the program's lifetime.
 */
#include "curriculum.h"

namespace tovira {

const QStringList& curriculum(const QString& course) {
    // The position of a unit in each list is its place in the course. Reordering or inserting
    // entries changes every later unit's position.
    static const QStringList pt{
        QStringLiteral("basics"),     QStringLiteral("frases"),     QStringLiteral("numeros"),
        QStringLiteral("verbos"),     QStringLiteral("tempo"),      QStringLiteral("comida"),
        QStringLiteral("adjetivos"),  QStringLiteral("familia"),    QStringLiteral("casa"),
        QStringLiteral("cidade"),     QStringLiteral("burocracia"), QStringLiteral("trabalho"),
        QStringLiteral("madeira"),    QStringLiteral("fado"),       QStringLiteral("siglas"),
        QStringLiteral("referencia"), QStringLiteral("natureza"),   QStringLiteral("roupa"),
        QStringLiteral("corpo"),      QStringLiteral("lugar"),      QStringLiteral("sentimentos"),
        QStringLiteral("adverbios"),  QStringLiteral("gramatica"),  QStringLiteral("mine"),
    };
    static const QStringList en{
        QStringLiteral("glue"),    QStringLiteral("work"),   QStringLiteral("meetings"),
        QStringLiteral("writing"), QStringLiteral("social"), QStringLiteral("data"),
        QStringLiteral("money"),   QStringLiteral("life"),   QStringLiteral("mine"),
    };
    // Any other code, such as "fr", gets this empty list. The match is exact, so "PT" also gets
    // it.
    static const QStringList none;
    if (course == u"pt")
        return pt;
    if (course == u"en")
        return en;
    return none;
}

} // namespace tovira
