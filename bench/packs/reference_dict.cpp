/*
 * Searches the offline dictionary packs and picks example sentences for a word. Each pack is a
 * gzip file of JSON that _read inflates, checks as UTF-8 and parses. searchAll and examples load a
 * pack into m_rows, m_forms or m_examples on first use and reuse it afterwards; after a failed
 * read the next call tries again. Queries, headwords, glosses and sentences all pass through fold
 * before they are compared, and search is searchAll cut to its first 25 matches.
 */
#include "reference_dict.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <zlib.h>

namespace tovira::bench {

namespace {

// Inflates a whole gzip buffer in 64 KiB output steps. Window bits 15 + 16 make zlib expect a gzip
// header and trailer. A truncated stream ends with Z_BUF_ERROR and no input left, which breaks the
// loop, and any status but Z_STREAM_END gives nullopt rather than partial output.
std::optional<QByteArray> inflateGzip(const QByteArray& compressed) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    QByteArray out;
    char chunk[1 << 16];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// Absent and null keys give nullopt; any other value goes through toString, so a number gives an
// empty string, not nullopt.
std::optional<QString> optionalText(const QJsonObject& o, const QString& key) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return v.toString();
}

} // namespace

ReferenceDict::ReferenceDict(QString folder)
    : m_folder(std::move(folder)) {}

// Lowercases, drops the five listed code points outright, maps the listed accented vowels, ç and ñ
// to plain letters, then trims, so "Ação " folds to "acao". Other characters pass unchanged.
QString ReferenceDict::fold(const QString& text) {
    QString out;
    for (QChar c : text.toLower()) {
        const char16_t u = c.unicode();
        if (u == 0x27 || u == 0x2019 || u == 0x60 || u == 0xB4 || u == 0x301)
            continue;
        if (QStringView(u"áàâãä").contains(c))
            out += u'a';
        else if (QStringView(u"éêèë").contains(c))
            out += u'e';
        else if (QStringView(u"íì").contains(c))
            out += u'i';
        else if (QStringView(u"óôõò").contains(c))
            out += u'o';
        else if (QStringView(u"úùü").contains(c))
            out += u'u';
        else if (c == u'ç')
            out += u'c';
        else if (c == u'ñ')
            out += u'n';
        else
            out += c;
    }
    return out.trimmed();
}

bool ReferenceDict::_installed(const QString& id) const {
    return QFile::exists(m_folder + u'/' + id + QStringLiteral(".json.gz"));
}

// The text is decoded only so that invalid UTF-8 is rejected before parsing; a top-level value
// that is not an array is returned as an object.
std::optional<QJsonValue> ReferenceDict::_read(const QString& id) const {
    QFile file(m_folder + u'/' + id + QStringLiteral(".json.gz"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QByteArray> bytes = inflateGzip(file.readAll());
    if (!bytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

QList<ReferenceDict::Match> ReferenceDict::searchAll(const QString& query, const QString& course) {
    if (!_installed(course))
        return {};
    // Rows are parsed once per course. A failed read makes no entry, so the next search reads the
    // file again. A non-numeric r becomes 99999, which sorts unranked rows last within a tier; a
    // numeric one is truncated and clamped to the int range, e.g. 12.9 gives 12.
    if (!m_rows.contains(course)) {
        if (const std::optional<QJsonValue> value = _read(course)) {
            QList<Row>& rows = m_rows[course];
            for (const QJsonValue element : value->toArray()) {
                if (!element.isObject())
                    continue;
                const QJsonObject o = element.toObject();
                const QJsonValue r = o.value(QStringLiteral("r"));
                rows.append({o.value(QStringLiteral("t")).toString(), optionalText(o, QStringLiteral("p")),
                             optionalText(o, QStringLiteral("g")),
                             r.isDouble()
                                 ? int(std::clamp(std::trunc(r.toDouble()), -2147483648.0, 2147483647.0))
                                 : 99999,
                             o.value(QStringLiteral("e")).toString(), optionalText(o, QStringLiteral("ru")),
                             optionalText(o, QStringLiteral("pt")), optionalText(o, QStringLiteral("d"))});
            }
        }
    }
    QString q = fold(query);
    const auto rows = m_rows.constFind(course);
    // A query under two characters after folding, such as " é ", returns nothing, as does a pack
    // that could not be read or had no rows.
    if (rows == m_rows.constEnd() || rows->isEmpty() || q.size() < 2)
        return {};
    const bool cyrillic = std::any_of(q.begin(), q.end(), [](QChar c) {
        return (c.unicode() >= 0x430 && c.unicode() <= 0x44F) || c.unicode() == 0x451;
    });
    // A Cyrillic query found as a key in the form table is replaced by its folded value, and that
    // value is what gets searched.
    if (cyrillic && _installed(QStringLiteral("ru_forms"))) {
        if (!m_forms)
            if (const std::optional<QJsonValue> value = _read(QStringLiteral("ru_forms")))
                m_forms = value->toObject();
        if (m_forms && m_forms->contains(q))
            q = fold(m_forms->value(q).toString());
    }
    QList<Match> kept;
    for (const Row& row : *rows) {
        const QString term = fold(row.t);
        const QString gloss = fold(row.e + u' ' + row.ru.value_or(QString()));
        // The first test that passes sets the tier. For q "casa": "casa" or "casa grande" is 0,
        // "minha casa" 1, "casamento" 2, a gloss word or comma item equal to it 3, "acasalar" 4, a
        // gloss merely containing it 5. Tier 9 drops the row.
        int tier = 9;
        if (term == q || term.startsWith(q + u' '))
            tier = 0;
        else if (term.contains(u' ' + q + u' ') || term.endsWith(u' ' + q))
            tier = 1;
        else if (term.startsWith(q))
            tier = 2;
        else if (gloss == q || gloss.startsWith(q + u' ') || gloss.contains(u' ' + q + u' ') ||
                 gloss.endsWith(u' ' + q) || gloss.contains(QStringLiteral(", ") + q + u',') ||
                 gloss.endsWith(QStringLiteral(", ") + q) || gloss.startsWith(q + u','))
            tier = 3;
        else if (term.contains(q))
            tier = 4;
        else if (gloss.contains(q))
            tier = 5;
        if (tier == 9)
            continue;
        // The gloss falls back to d when e is empty, and the pt field falls back to d when pt is
        // absent.
        api::LexHit hit{row.t,  !row.e.isEmpty() ? row.e : row.d.value_or(QString()),
                        row.ru, row.pt ? row.pt : row.d,
                        row.p,  row.g};
        kept.append({tier, row.r, hit});
    }
    // Stable, so matches equal in tier and rank keep their file order.
    std::stable_sort(kept.begin(), kept.end(), [](const Match& a, const Match& b) {
        return a.tier != b.tier ? a.tier < b.tier : a.rank < b.rank;
    });
    return kept;
}

QList<api::LexHit> ReferenceDict::search(const QString& query, const QString& course) {
    QList<api::LexHit> hits;
    for (const Match& match : searchAll(query, course).mid(0, 25))
        hits.append(match.hit);
    return hits;
}

QList<api::ExamplePair> ReferenceDict::examples(const QString& word, const QString& pair) {
    if (!_installed(QStringLiteral("examples")))
        return {};
    // While the list stays empty, because the read failed or held no objects, each call reads the
    // file again. Missing keys become empty strings.
    if (m_examples.isEmpty())
        if (const std::optional<QJsonValue> value = _read(QStringLiteral("examples")))
            for (const QJsonValue element : value->toArray())
                if (element.isObject()) {
                    const QJsonObject o = element.toObject();
                    m_examples.append({o.value(QStringLiteral("p")).toString(),
                                       o.value(QStringLiteral("s")).toString(),
                                       o.value(QStringLiteral("d")).toString()});
                }
    const QString w = fold(word);
    if (w.size() < 2)
        return {};
    // The folded word plus guessed plural or singular spellings: "pao" adds "poes", "paes" and
    // "paos"; "homem" adds "homens"; "animal" adds "animais"; "mes" adds "meses" and "me".
    QStringList forms{w};
    if (w.endsWith(QStringLiteral("ao"))) {
        forms << w.chopped(2) + QStringLiteral("oes") << w.chopped(2) + QStringLiteral("aes") << w + u's';
    } else if (w.endsWith(u'm')) {
        forms << w.chopped(1) + QStringLiteral("ns");
    } else if (w.endsWith(u'l')) {
        forms << w.chopped(1) + QStringLiteral("is");
    } else if (w.endsWith(u'r') || w.endsWith(u'z') || w.endsWith(u's')) {
        forms << w + QStringLiteral("es");
    } else {
        forms << w + u's';
    }
    if (w.endsWith(u's'))
        forms << w.chopped(1);
    QList<Example> candidates;
    for (const Example& example : m_examples) {
        if (example.p != pair)
            continue;
        // The padding spaces make a form match only as a whole space-separated word, including the
        // first and last word.
        const QString spaced = u' ' + fold(example.s) + u' ';
        if (std::any_of(forms.begin(), forms.end(),
                        [&](const QString& f) { return spaced.contains(u' ' + f + u' '); }))
            candidates.append(example);
        // Collection stops once 33 candidates are held, so only the first 33 matches in file order
        // are sorted.
        if (candidates.size() > 32)
            break;
    }
    // Shortest sentences first, with ties in file order; at most four are returned.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Example& a, const Example& b) { return a.s.size() < b.s.size(); });
    QList<api::ExamplePair> pairs;
    for (const Example& example : candidates.mid(0, 4))
        pairs.append({example.s, example.d});
    return pairs;
}

} // namespace tovira::bench
