#include "fold.h"

#include <QChar>
#include <QStringDecoder>

namespace tovira::offline {

namespace {

bool isDropped(char32_t c) {
    return c == 0x27 || c == 0x2019 || c == 0x60 || c == 0xB4 || c == 0x301;
}

// The plain letter for one of the twenty folded ones (given in lower case); else c itself.
char32_t plain(char32_t c) {
    switch (c) {
    case 0xE1:
    case 0xE0:
    case 0xE2:
    case 0xE3:
    case 0xE4:
        return u'a';
    case 0xE9:
    case 0xEA:
    case 0xE8:
    case 0xEB:
        return u'e';
    case 0xED:
    case 0xEC:
        return u'i';
    case 0xF3:
    case 0xF4:
    case 0xF5:
    case 0xF2:
        return u'o';
    case 0xFA:
    case 0xF9:
    case 0xFC:
        return u'u';
    case 0xE7:
        return u'c';
    case 0xF1:
        return u'n';
    default:
        return c;
    }
}

// Code points whose lower case is one code point from the simple mapping, as QString::toLower
// gives them: Latin, Greek-free ranges and Cyrillic, without U+0130 (it lowers to two).
bool hasSimpleLower(char32_t c) {
    return (c < 0x370 && c != 0x130) || (c >= 0x400 && c < 0x530);
}

// Writes c, below U+0800, as UTF-8 at `to`; where the next character goes.
char* writeUtf8(char32_t c, char* to) {
    if (c < 0x80) {
        *to++ = char(c);
    } else {
        *to++ = char(0xC0 | (c >> 6));
        *to++ = char(0x80 | (c & 0x3F));
    }
    return to;
}

// White space as QChar::isSpace sees it, for the code points that can end a fast-folded text.
bool isSpace(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0;
}

// The slow path: the whole text through QString, untrimmed.
void appendFoldedSlow(std::string_view utf8, std::string& out) {
    // A leading U+FEFF is text here, not a byte-order mark to drop.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString lower =
        QString(decoder.decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())))).toLower();
    QString folded;
    folded.reserve(lower.size());
    for (const QChar ch : lower) {
        if (isDropped(ch.unicode()))
            continue;
        folded.append(QChar(char16_t(plain(ch.unicode()))));
    }
    const QByteArray bytes = folded.toUtf8();
    out.append(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

QString fold(const QString& text) {
    const QString lower = text.toLower();
    QString folded;
    folded.reserve(lower.size());
    for (const QChar ch : lower) {
        if (isDropped(ch.unicode()))
            continue;
        folded.append(QChar(char16_t(plain(ch.unicode()))));
    }
    return folded.trimmed();
}

void appendFoldedUntrimmed(std::string_view utf8, std::string& out) {
    const std::size_t start = out.size();
    // The fast path never makes a text longer, so it writes in place and cuts the rest off.
    out.resize(start + utf8.size());
    char* to = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            if (b >= 'A' && b <= 'Z')
                *to++ = char(b + 32);
            else if (b != '\'' && b != '`')
                *to++ = char(b);
            continue;
        }
        char32_t c = 0;
        int length = 0;
        if ((b & 0xE0) == 0xC0 && end - p >= 2) {
            c = char32_t((b & 0x1F) << 6 | (p[1] & 0x3F));
            length = 2;
        } else if ((b & 0xF0) == 0xE0 && end - p >= 3) {
            c = char32_t((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            length = 3;
        }
        if (length != 0 && isDropped(c)) {
            p += length;
            continue;
        }
        const char32_t folded = length != 0 && hasSimpleLower(c) ? plain(char32_t(QChar::toLower(c))) : 0;
        // A few letters lower to a longer sequence (U+023A to U+2C65): the slow path has room.
        if (folded == 0 || folded >= 0x800) {
            out.resize(start);
            appendFoldedSlow(utf8, out);
            return;
        }
        p += length;
        to = writeUtf8(folded, to);
    }
    out.resize(std::size_t(to - out.data()));
}

void trimTail(std::string& out, std::size_t from) {
    // Most texts start and end with a visible ASCII character: nothing to trim.
    const auto visibleAscii = [](char ch) { return static_cast<unsigned char>(ch) - 0x21u < 0x5Fu; };
    if (out.size() > from && visibleAscii(out[from]) && visibleAscii(out.back()))
        return;
    // Only the fast path's white space can be at the ends: the slow path's text went through
    // QString, whose other spaces are three bytes long and are checked here too.
    auto spaceAt = [&](std::size_t i, bool backwards) -> int {
        const auto u = [&](std::size_t k) { return static_cast<unsigned char>(out[k]); };
        if (!backwards) {
            if (i >= out.size())
                return 0;
            if (isSpace(u(i)) && u(i) < 0x80)
                return 1;
            if (i + 1 < out.size() && u(i) == 0xC2 && (u(i + 1) == 0x85 || u(i + 1) == 0xA0))
                return 2;
            if (i + 2 < out.size()) {
                const QString s = QString::fromUtf8(out.data() + i, 3);
                if (s.size() == 1 && s[0].isSpace())
                    return 3;
            }
            return 0;
        }
        if (i <= from)
            return 0;
        if (u(i - 1) < 0x80)
            return isSpace(u(i - 1)) ? 1 : 0;
        if (i - from >= 2 && u(i - 2) == 0xC2 && (u(i - 1) == 0x85 || u(i - 1) == 0xA0))
            return 2;
        if (i - from >= 3) {
            const QString s = QString::fromUtf8(out.data() + i - 3, 3);
            if (s.size() == 1 && s[0].isSpace())
                return 3;
        }
        return 0;
    };
    std::size_t last = out.size();
    while (const int n = spaceAt(last, true))
        last -= std::size_t(n);
    out.resize(last);
    std::size_t first = from;
    while (const int n = spaceAt(first, false))
        first += std::size_t(n);
    out.erase(from, first - from);
}

} // namespace tovira::offline
