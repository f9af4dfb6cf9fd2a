/*
 * Implements the format helpers: packed MS-DOS date-times with clamping, name encoding, volume
 * names, and the check of stored names before a restore. validUtf8 and readsAsUtf8 form the one
 * test that both encodeName and decodeName rely on. Because of that, a name written as
 * Windows-1252 is never taken for UTF-8 when it is read back, and a name written as UTF-8 is.
 */
#include "maintenance/archive/BackupFormat.h"

#include "core/Windows1252.h"

#include <QRegularExpression>

namespace rzt::backup {

namespace {

quint32 packFields(int year, int month, int day, int hour, int minute, int second)
{
    // For example, 2024-03-15 10:30:45 gives a date of 44*512 + 3*32 + 15 = 22639 and a time of
    // 10*2048 + 30*32 + 22 = 21462; an odd second loses its last bit.
    const quint32 date = quint32((year - 1980) * 512 + month * 32 + day);
    const quint32 time = quint32(hour * 2048 + minute * 32 + second / 2);
    return date << 16 | time;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned c = p[i];
        int extra;
        unsigned min;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000;
        } else {
            return false;
        }
        // The sequence's last byte, at i + extra, must lie inside the array; otherwise the text
        // ends in the middle of a character.
        if (i + extra >= n) return false;
        // 0x3F >> extra keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three and
        // 0x07 for four.
        unsigned cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = cp << 6 | (p[i + k] & 0x3F);
        }
        // min rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool readsAsUtf8(const QByteArray& bytes)
{
    // Pure ASCII gives false and is read as Windows-1252, which is the same for those bytes.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return validUtf8(bytes);
    return false;
}

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

bool isDrive(const QString& part)
{
    return part.size() >= 2 && part[1] == u':' && part[0].unicode() < 128 && part[0].isLetter();
}

} // namespace

quint32 packDosDateTime(const QDateTime& when)
{
    const QDateTime local = when.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // Invalid dates and dates before 1980 become 1980-01-01 00:00:00; years after 2107 become the
    // last even second the form can hold.
    if (!d.isValid() || d.year() < 1980) return packFields(1980, 1, 1, 0, 0, 0);
    if (d.year() > 2107) return packFields(2107, 12, 31, 23, 59, 58);
    return packFields(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

QDateTime unpackDosDateTime(quint32 packed)
{
    const quint32 date = packed >> 16, time = packed & 0xFFFF;
    // A month of 0 or 13–15, a day of 0, an hour of 24–31 or a seconds field of 30–31 (60 or 62
    // seconds) makes the date or time invalid.
    const QDate d(int(date >> 9) + 1980, int(date >> 5 & 15), int(date & 31));
    const QTime t(int(time >> 11), int(time >> 5 & 63), int(time & 31) * 2);
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t);
}

QByteArray encodeName(const QString& name)
{
    // A name whose Windows-1252 bytes would pass readsAsUtf8 is written as UTF-8 instead, so that
    // decodeName reads it back unchanged.
    if (auto ansi = ParaWindows1252Exato(name); ansi && !readsAsUtf8(*ansi)) return *ansi;
    return name.toUtf8();
}

QString decodeName(const QByteArray& bytes)
{
    return readsAsUtf8(bytes) ? QString::fromUtf8(bytes) : DeWindows1252(bytes);
}

QString volumeName(const QString& archive, int volume)
{
    const qsizetype slash = archive.lastIndexOf(u'/');
    qsizetype dot = archive.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder name, so "/a.b/RZT" gives "/a.b/RZT.002";
    // only '/' counts as a separator here.
    if (dot <= slash) dot = archive.size();
    return archive.left(dot) + u'.' + QStringLiteral("%1").arg(volume, 3, 10, QLatin1Char('0'));
}

std::optional<QStringList> restoredComponents(const QString& storedName, bool fullPath)
{
    // A NUL character is refused in either mode.
    if (storedName.contains(QChar(0))) return std::nullopt;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    if (!fullPath) {
        const QString last = storedName.split(separators).last();
        // Without fullPath, "c:\dados\x.txt" gives ["x.txt"]; a trailing separator leaves an empty
        // last part and is refused.
        if (last.isEmpty() || last == u"." || last == u"..") return std::nullopt;
        return QStringList{last};
    }
    QString rest = storedName;
    // Only one root is stripped: a drive with its separator, or a single leading separator.
    if (rest.size() >= 3 && isDrive(rest) && isSeparator(rest[2]))
        rest.remove(0, 3);
    else if (!rest.isEmpty() && isSeparator(rest[0]))
        rest.remove(0, 1);
    // A second separator right after the root ("\\server\share", "//x") is taken as absolute and
    // refused.
    if (rest.isEmpty() || isSeparator(rest[0])) return std::nullopt;
    const QStringList raw = rest.split(separators);
    if (raw.last().isEmpty() || raw.last() == u".") return std::nullopt;
    QStringList parts;
    for (const QString& part : raw) {
        // ".." or a drive letter in any part is refused. Empty and "." parts (doubled separators,
        // "./") are dropped, so "c:\dados\.\x.txt" gives ["dados", "x.txt"].
        if (part == u".." || isDrive(part)) return std::nullopt;
        if (!part.isEmpty() && part != u".") parts << part;
    }
    if (parts.isEmpty()) return std::nullopt;
    return parts;
}

} // namespace rzt::backup
