#pragma once

#include "data/api/records/lexicon.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace tovira::bench {

// The offline dictionary computed the plain way, kept as the yardstick for speed and results:
// each pack inflated with zlib and read with QJsonDocument into rows of QStrings, and every
// headword and gloss folded again on every search.
class ReferenceDict {
public:
    struct Match {
        int tier = 9;
        int rank = 99999;
        api::LexHit hit;
    };

    // Packs are read from "<id>.json.gz" in the folder; a missing file is a pack not installed.
    explicit ReferenceDict(QString folder);

    // Every row that matches, ordered by tier and rank (ties in file order), not cut at 25.
    [[nodiscard]] QList<Match> searchAll(const QString& query, const QString& course = QStringLiteral("pt"));
    [[nodiscard]] QList<api::LexHit> search(const QString& query,
                                            const QString& course = QStringLiteral("pt"));
    [[nodiscard]] QList<api::ExamplePair> examples(const QString& word, const QString& pair);
    [[nodiscard]] static QString fold(const QString& text);

private:
    struct Row {
        QString t;
        std::optional<QString> p, g;
        int r = 99999;
        QString e;
        std::optional<QString> ru, pt, d;
    };
    struct Example {
        QString p, s, d;
    };
    [[nodiscard]] std::optional<QJsonValue> _read(const QString& id) const;
    [[nodiscard]] bool _installed(const QString& id) const;

    QString m_folder;
    QHash<QString, QList<Row>> m_rows;
    QList<Example> m_examples;
    std::optional<QJsonObject> m_forms;
};

} // namespace tovira::bench
