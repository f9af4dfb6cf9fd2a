#include "core/Windows1252.h"

#include <array>

namespace rzt {

namespace {

// Windows-1252 assigns 0x80-0x9F to typographic characters; the five bytes
// it leaves free keep the control character of the same number.
constexpr std::array<char16_t, 32> k1252Alto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<char> byte1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (std::size_t i = 0; i < k1252Alto.size(); ++i)
        if (k1252Alto[i] == c) return char(0x80 + i);
    return std::nullopt;
}

} // namespace

QByteArray ParaWindows1252(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A character outside the basic plane is one unknown character, not two.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) ++i;
        bytes += byte1252(c.unicode()).value_or('?');
    }
    return bytes;
}

std::optional<QByteArray> ParaWindows1252Exato(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (QChar c : texto) {
        const auto b = byte1252(c.unicode());
        if (!b) return std::nullopt;
        bytes += *b;
    }
    return bytes;
}

QString DeWindows1252(const QByteArray& bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        texto += QChar(u >= 0x80 && u < 0xA0 ? k1252Alto[u - 0x80] : char16_t(u));
    }
    return texto;
}

} // namespace rzt
