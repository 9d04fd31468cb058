/*
 * Generates the test packs as JSON text from one seeded Maker and passes each to writePack as pt,
 * en, examples and ru_forms. Every value comes from the same mt19937 stream, so a given seed
 * always yields the same packs, and adding or reordering any draw changes everything after it. The
 * pt pack must be built first, because its headwords fill the returned words and the example
 * sentences are drawn from them; the en pack's lists are discarded.
 */
#include "synthetic_packs.h"

#include "pack_files.h"

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace tovira::bench {

namespace {

const QStringList kPt{u"ca"_s,  u"sa"_s, u"ma"_s,  u"pe"_s,  u"lo"_s, u"ri"_s, u"ta"_s,  u"do"_s,
                      u"ção"_s, u"ão"_s, u"nho"_s, u"lha"_s, u"ra"_s, u"te"_s, u"vi"_s,  u"bo"_s,
                      u"gu"_s,  u"ês"_s, u"é"_s,   u"có"_s,  u"tú"_s, u"mã"_s, u"que"_s, u"ar"_s,
                      u"or"_s,  u"es"_s, u"in"_s,  u"um"_s,  u"al"_s, u"el"_s, u"fi"_s,  u"ju"_s};
const QStringList kEn{u"ho"_s,  u"use"_s, u"wa"_s, u"ter"_s, u"li"_s, u"ght"_s, u"ro"_s,  u"ad"_s,
                      u"ing"_s, u"ed"_s,  u"st"_s, u"an"_s,  u"mo"_s, u"re"_s,  u"ble"_s, u"ck"_s};
const QStringList kRu{u"до"_s, u"ма"_s, u"хле"_s, u"бо"_s, u"ры"_s, u"ка"_s, u"ст"_s, u"ол"_s,
                      u"ни"_s, u"ва"_s, u"ре"_s,  u"ку"_s, u"жи"_s, u"зн"_s, u"пе"_s, u"ть"_s};
const QStringList kRuEndings{u""_s, u"а"_s, u"у"_s, u"ом"_s, u"е"_s, u"ы"_s, u"ов"_s, u"ами"_s, u"ах"_s};

class Maker {
public:
    explicit Maker(unsigned seed)
        : m_random(seed) {}
    // Uniform over 0..n-1; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    QString word(const QStringList& syllables, int minimum, int maximum) {
        QString w;
        const int count = minimum + below(maximum - minimum + 1);
        for (int i = 0; i < count; ++i)
            w += syllables[below(int(syllables.size()))];
        return w;
    }
    // Common entries are picked far more often than rare ones.
    int zipf(int n) {
        const double u = std::uniform_real_distribution<double>(0, 1)(m_random);
        // Cubing a uniform u skews picks toward index 0: u below 0.5, half of all draws, gives an
        // index under n/8.
        return std::min(n - 1, int(n * u * u * u));
    }

private:
    std::mt19937 m_random;
};

QByteArray wordPack(Maker& make, int rows, const QStringList& head, const QStringList& gloss,
                    QStringList& heads, QStringList& glosses) {
    QByteArray json = "[";
    for (int i = 0; i < rows; ++i) {
        QString t = make.word(head, 2, 4);
        // About one headword in ten becomes a two-word phrase. The gloss gets zero to two extra
        // comma-separated words, and only its first item is kept for querying.
        if (make.below(10) == 0)
            t += u' ' + make.word(head, 1, 3);
        QString e = make.word(gloss, 1, 3);
        for (int k = make.below(3); k > 0; --k)
            e += u", "_s + make.word(gloss, 1, 3);
        heads << t;
        glosses << e.section(u',', 0, 0);
        // Ranks are drawn below the row count, so they can repeat and do not follow row order.
        json += (i ? "," : "") + QStringLiteral(R"({"t":"%1","e":"%2","p":"n","g":"m","r":%3)")
                                     .arg(t, e)
                                     .arg(make.below(rows))
                                     .toUtf8();
        // About four rows in ten get an ru gloss.
        if (make.below(10) < 4)
            json += QStringLiteral(R"(,"ru":"%1")").arg(make.word(kRu, 2, 3)).toUtf8();
        json += "}";
    }
    return json + "]";
}

} // namespace

SyntheticWords writeSyntheticPacks(const QString& folder, unsigned seed) {
    Maker make(seed);
    SyntheticWords words;
    QStringList enHeads, enGlosses;
    writePack(folder, u"pt"_s, wordPack(make, 101'509, kPt, kEn, words.headwords, words.glosses));
    writePack(folder, u"en"_s, wordPack(make, 31'424, kEn, kPt, enHeads, enGlosses));

    QByteArray examples = "[";
    for (int i = 0; i < 181'083; ++i) {
        QStringList sentence;
        for (int k = 4 + make.below(9); k > 0; --k)
            sentence << words.headwords[make.zipf(int(words.headwords.size()))];
        const bool russian = make.below(10) < 3;
        examples += (i ? "," : "") + QStringLiteral(R"({"p":"%1","s":"%2.","d":"%3."})")
                                         .arg(russian ? u"pt-ru"_s : u"pt-en"_s, sentence.join(u' '),
                                              make.word(russian ? kRu : kEn, 8, 20))
                                         .toUtf8();
    }
    writePack(folder, u"examples"_s, examples + "]");

    QByteArray forms = "{";
    for (int i = 0; i < 461'690; ++i) {
        QString lemma = make.word(kRu, 1, 2);
        // After a random start of one or two syllables, the base-16 digits of i / 9 are appended,
        // with kRu's 16 entries as the digits, and the ending cycles through kRuEndings with i.
        // For example, i = 20 appends kRu[2] and then ending 2. Every 97th form, 4,760 in all, is
        // kept for querying.
        for (int n = i / 9; n > 0; n /= 16)
            lemma += kRu[n % 16];
        const QString form = lemma + kRuEndings[i % 9];
        if (i % 97 == 0)
            words.russian << form;
        forms += (i ? "," : "") + QStringLiteral(R"("%1":"%2")").arg(form, lemma).toUtf8();
    }
    writePack(folder, u"ru_forms"_s, forms + "}");
    return words;
}

} // namespace tovira::bench
