/*
 * Registers on a SQLite connection a pt_BR collation and the rzt_ scalar functions that translated
 * SQL calls, giving Access behaviour for concatenation, LIKE, rounding, conversions, dates and
 * Format. The functions read arguments through textOf, variantOf and numberOf and give results
 * through resultText, resultVariant and resultNumber. Format splits its pattern into sections and
 * either lays out a date run by run or fills number placeholders with digits from decimalDigits.
 * Dates travel as ISO text, and parseDate reads Qt date types, Access serial numbers, and ISO or
 * day/month/year text.
 */
#include "sql/Functions.h"

#include "core/Clock.h"
#include "sql/Errors.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>
#include <sqlite3.h>

namespace rzt::sql {

namespace {

// ---- collation --------------------------------------------------------

const QCollator& collator()
{
    // Built once on first use and shared. Case is ignored; digits compare character by character,
    // and punctuation is not skipped.
    static const QCollator c = [] {
        QCollator col(QLocale(QLocale::Portuguese, QLocale::Brazil));
        col.setCaseSensitivity(Qt::CaseInsensitive);
        col.setNumericMode(false);
        col.setIgnorePunctuation(false);
        return col;
    }();
    return c;
}

// Characters whose lower-cased byte order matches the pt_BR order, which lets collatePtbr skip the
// collator.
inline bool plainAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

inline unsigned char lowerAscii(unsigned char c)
{
    // 32 is the distance from 'A' to 'a' in ASCII.
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

bool allPlain(const unsigned char* s, int n)
{
    for (int i = 0; i < n; ++i)
        if (!plainAscii(s[i])) return false;
    return true;
}

// Letters, digits and blanks order the same under pt_BR as their lower
// case bytes do; everything else goes to the collator.
int collatePtbr(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    // Identical bytes are equal under any collation, so identical keys return at once.
    if (n1 == n2 && std::memcmp(a, b, size_t(n1)) == 0) return 0;
    if (allPlain(a, n1) && allPlain(b, n2)) {
        // Compared byte by byte after lower-casing. When one string is a prefix of the other, the
        // shorter sorts first, so "abc" < "abcd" and "ABC" equals "abc".
        const int n = std::min(n1, n2);
        for (int i = 0; i < n; ++i) {
            const unsigned char x = lowerAscii(a[i]), y = lowerAscii(b[i]);
            if (x != y) return x < y ? -1 : 1;
        }
        return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    }
    // Per-thread buffers are reused, so decoding does not allocate a new string for each
    // comparison.
    thread_local QString s1, s2;
    auto decode = [](QString& out, const void* p, int n) {
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // UTF-8 never decodes to more UTF-16 units than it has bytes, so n units are enough; the
        // string is then cut to what the decoder wrote.
        out.resize(n);
        QChar* end = dec.appendToBuffer(out.data(), QByteArrayView(static_cast<const char*>(p), n));
        out.truncate(end - out.constData());
    };
    decode(s1, p1, n1);
    decode(s2, p2, n2);
    const int r = collator().compare(s1, s2);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// ---- value helpers ----------------------------------------------------

QString textOf(sqlite3_value* v)
{
    // The text is fetched before the byte count, the order SQLite asks for, so that the count
    // matches the converted text.
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(t, sqlite3_value_bytes(v));
}

QVariant variantOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(textOf(v));
    case SQLITE_NULL:
        return QVariant();
    default:
        // Blobs come back as QByteArray.
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since u is freed when this function returns.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultVariant(sqlite3_context* ctx, const QVariant& v)
{
    // An invalid or null QVariant gives SQL NULL. Integers stay integers and doubles stay floats;
    // every other type, dates included, goes in as its toString text.
    if (!v.isValid() || v.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        sqlite3_result_int64(ctx, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_result_double(ctx, v.toDouble());
        break;
    default:
        resultText(ctx, v.toString());
    }
}

// A numeric argument: numbers as they are, numeric text read; nullopt otherwise.
std::optional<double> numberOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT:
        // Text goes through parseNumber, so "2.500,75" reads as 2500.75; blobs and NULL give
        // nullopt.
        return parseNumber(textOf(v));
    default:
        return std::nullopt;
    }
}

double roundHalfEven(double v, int decimals)
{
    // Scales by 10^decimals and rounds the scaled value to 15 significant digits, so binary noise
    // drops. It then rounds to nearest with ties to even. For 2.675 at two places, the scaled
    // 267.49999999999997 reads as 267.5, becomes 268, and the result is 2.68; 0.125 gives 0.12.
    const long double scale = std::pow(10.0L, decimals);
    // 15 significant digits first, so that 2.675 counts as the decimal it reads as
    const long double scaled = std::stold(QString::number(v * double(scale), 'g', 15).toStdString());
    return double(std::nearbyintl(scaled) / scale);
}

void resultNumber(sqlite3_context* ctx, double d)
{
    // Whole values below 9e15 in size go back as integers, so rounding 2.5 gives the integer 2 and
    // not 2.0. Fractions, larger values, infinities and NaN stay floats.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, qint64(d));
    else
        sqlite3_result_double(ctx, d);
}

// ---- functions --------------------------------------------------------

void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // NULL on either side gives NULL, and text on either side joins both as text, so '2' + 3 gives
    // '23'. Two integers add exactly unless the sum overflows 64 bits; an overflow, and every
    // other case, adds as doubles.
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (ta == SQLITE_TEXT || tb == SQLITE_TEXT) {
        resultText(ctx, textOf(argv[0]) + textOf(argv[1]));
        return;
    }
    if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
        qint64 r;
        if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r)) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) + sqlite3_value_double(argv[1]));
}

void fnLike(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // NULL on either side gives NULL; otherwise the result is 1 or 0 from likeMatch.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, likeMatch(textOf(argv[0]), textOf(argv[1])) ? 1 : 0);
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A one-argument call passes an invalid QVariant, which accessFormat treats as no format.
    QVariant fmt = argc > 1 ? variantOf(argv[1]) : QVariant();
    resultVariant(ctx, accessFormat(variantOf(argv[0]), fmt));
}

void fnCDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The date goes back as ISO text, with a time only when the time is not midnight; a value
    // parseDate cannot read gives NULL.
    auto d = parseDate(variantOf(argv[0]));
    if (!d)
        sqlite3_result_null(ctx);
    else
        resultText(ctx, d->iso());
}

template <int Part> void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto d = parseDate(variantOf(argv[0]));
    if (!d) {
        sqlite3_result_null(ctx);
        return;
    }
    // Part 0 is the year, 1 the month and 2 the day.
    sqlite3_result_int(ctx, Part == 0 ? d->date.year() : Part == 1 ? d->date.month() : d->date.day());
}

// Int (down) and Fix (toward zero): whole numbers stay as they are.
template <double (*Whole)(double)> void fnWhole(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Integers go back with their integer type, while other numbers come back as floats. So
    // Int(-2.5) is -3.0 and Fix(-2.5) is -2.0.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    auto n = numberOf(argv[0]);
    if (!n)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, Whole(*n));
}

double down(double v)
{
    return std::floor(v);
}
double towardZero(double v)
{
    return std::trunc(v);
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // An integer rounded to zero or more places comes back unchanged. With negative places it is
    // rounded too, so Round(1250, -2) gives 1200 after ties to even.
    const int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && decimals >= 0) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    auto n = numberOf(argv[0]);
    // Zero places give an integer when the result is whole, through resultNumber; any other number
    // of places gives a float.
    if (!n)
        sqlite3_result_null(ctx);
    else if (decimals == 0)
        resultNumber(ctx, roundHalfEven(*n, 0));
    else
        sqlite3_result_double(ctx, roundHalfEven(*n, decimals));
}

// Rounds half to even, then converts to a 64-bit integer, so CLng(2.5) is 2 and CLng('3,5') is 4;
// non-numeric input gives NULL.
void fnClng(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto n = numberOf(argv[0]);
    if (!n)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, qint64(roundHalfEven(*n, 0)));
}

void fnMoney(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int t = sqlite3_value_type(argv[0]);
    // Integers and NULL pass unchanged, and so does a value that reads as no number; numbers are
    // rounded half to even at four decimals.
    if (t == SQLITE_INTEGER || t == SQLITE_NULL) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    auto n = numberOf(argv[0]);
    if (!n)
        sqlite3_result_value(ctx, argv[0]);
    else
        sqlite3_result_double(ctx, roundHalfEven(*n, 4));
}

void fnToNumber(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int t = sqlite3_value_type(argv[0]);
    // Numbers pass with their type. Text without '.' or ',' becomes an integer when whole, so '42'
    // gives 42 and '1e3' gives 1000. Text with a separator stays a float, so '2,0' gives 2.0.
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    auto n = numberOf(argv[0]);
    if (!n)
        sqlite3_result_null(ctx);
    else if (!textOf(argv[0]).contains(QLatin1Char('.')) && !textOf(argv[0]).contains(QLatin1Char(',')))
        resultNumber(ctx, *n);
    else
        sqlite3_result_double(ctx, *n);
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        break;
    case SQLITE_FLOAT:
        // Floats are written with 15 significant digits and a comma for the point, so 1.5 gives
        // '1,5'; integers and text come back as text.
        resultText(ctx, QString::number(sqlite3_value_double(argv[0]), 'g', 15)
                            .replace(QLatin1Char('.'), QLatin1Char(',')));
        break;
    default:
        resultText(ctx, textOf(argv[0]));
    }
}

void fnSgn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto n = numberOf(argv[0]);
    if (!n)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, *n > 0 ? 1 : (*n < 0 ? -1 : 0));
}

void fnPow(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // A side that is not numeric gives NULL; otherwise the result is a float.
    auto a = numberOf(argv[0]), b = numberOf(argv[1]);
    if (!a || !b)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, std::pow(*a, *b));
}

template <bool Upper> void fnCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textOf(argv[0]);
    // Uses Qt's Unicode case mapping, so accented letters change too, which SQLite's built-in
    // upper and lower do not do.
    resultText(ctx, Upper ? s.toUpper() : s.toLower());
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textOf(argv[0]);
    const int n = sqlite3_value_int(argv[1]);
    // A count of zero or less gives an empty string, and a count past the length gives the whole
    // string.
    resultText(ctx, n <= 0 ? QString() : s.right(n));
}

// ---- number formatting ------------------------------------------------

// Decimal digits of |v| rounded half away from zero at `decimals` places,
// taken from its 15 significant digits.
void decimalDigits(double v, int decimals, QString& intPart, QString& fracPart)
{
    // Writes |v| in scientific form with 14 digits after the point, 15 significant digits in all,
    // and places the mantissa digits by the exponent.
    const QString e = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde±XX
    const int ePos = int(e.indexOf(QLatin1Char('e')));
    QString mant = e.left(ePos);
    mant.remove(QLatin1Char('.'));
    int exp = e.mid(ePos + 1).toInt();
    // digits = mant, with the point after (exp + 1) digits
    int pointAt = exp + 1;
    QString digits = mant;
    // A value below 1 gets leading zeros, so the integer part is one digit. For 0.05 the exponent
    // is -2 and pointAt is -1; two zeros make "00500…" with the point after the first digit.
    if (pointAt <= 0) {
        digits = QString(-pointAt + 1, QLatin1Char('0')) + digits;
        pointAt = 1;
    }
    // Pads with zeros so that a digit always exists just past the kept places to decide the
    // rounding.
    while (digits.size() < pointAt + decimals + 1)
        digits += QLatin1Char('0');
    const int keep = pointAt + decimals;
    // The digit after the kept places decides, so ties go away from zero. With two places, 0.125
    // gives the fraction "13", where roundHalfEven gives 0.12.
    const bool roundUp = digits[keep] >= QLatin1Char('5');
    digits.truncate(keep);
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('9'))
                digits[i] = QLatin1Char('0');
            else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // A carry past the first digit adds a leading 1 and moves the point right; for 9.99 at one
        // place, "99" becomes "100", giving integer part "10" and fraction "0".
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++pointAt;
        }
    }
    intPart = digits.left(pointAt);
    fracPart = digits.mid(pointAt);
    while (intPart.size() > 1 && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    // An integer part of zero comes back empty, so formatNumber can print nothing for '#'; 0.25 at
    // two places gives "" and "25".
    if (intPart == QLatin1String("0")) intPart.clear();
}

// Splits on ';' outside double quotes. A backslash keeps the next character, even a ';', in the
// section together with the backslash, for patternChars to read.
QStringList splitSections(const QString& fmt)
{
    QStringList out;
    QString cur;
    bool inQuote = false;
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('"')) inQuote = !inQuote;
        if (c == QLatin1Char('\\') && i + 1 < fmt.size()) {
            cur += c;
            cur += fmt[++i];
            continue;
        }
        if (c == QLatin1Char(';') && !inQuote) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

struct PatternChar
{
    QChar c;
    bool literal;
};

// Quotes are dropped and their content is marked literal, as is the character after a backslash
// outside quotes. Other characters keep literal false for formatNumber to interpret.
QList<PatternChar> patternChars(const QString& fmt)
{
    QList<PatternChar> out;
    bool inQuote = false;
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            continue;
        }
        if (!inQuote && c == QLatin1Char('\\') && i + 1 < fmt.size()) {
            out.append({fmt[++i], true});
            continue;
        }
        out.append({c, inQuote});
    }
    return out;
}

// The first pass finds the first '0' or '#' placeholder, the first '.' as the pattern's decimal
// point, and any '%'. The output uses pt-BR separators: a comma before the decimals and dots
// between groups of thousands.
QString formatNumber(double v, const QString& section)
{
    const QList<PatternChar> pc = patternChars(section);
    int decimalPos = -1;
    bool thousands = false, percent = false;
    int firstPh = -1;
    for (int i = 0; i < pc.size(); ++i) {
        if (pc[i].literal) continue;
        const QChar c = pc[i].c;
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (firstPh < 0) firstPh = i;
        } else if (c == QLatin1Char('.') && decimalPos < 0)
            decimalPos = i;
        else if (c == QLatin1Char('%'))
            percent = true;
    }
    // A section with neither placeholder nor point prints as its own text, which lets a zero or
    // negative section hold just a word.
    if (firstPh < 0 && decimalPos < 0) {
        // no placeholder: the section is literal text
        QString s;
        for (const PatternChar& p : pc)
            s += p.c;
        return s;
    }
    // Grouping is on when a ',' stands after the first placeholder and before the point; commas
    // never print in the integer part.
    for (int i = 0; i < pc.size(); ++i)
        if (!pc[i].literal && pc[i].c == QLatin1Char(',') && firstPh >= 0 && i > firstPh &&
            (decimalPos < 0 || i < decimalPos))
            thousands = true;
    if (percent) v *= 100.0;
    int minDecimals = 0, maxDecimals = 0;
    QList<PatternChar> intPattern;
    // After the point, each placeholder adds to maxDecimals, and a '0' raises minDecimals to that
    // count. Before the point, everything except the point and commas goes into intPattern. For
    // '0.0#' that gives one required and two possible decimals.
    for (int i = 0; i < pc.size(); ++i) {
        const PatternChar& p = pc[i];
        const bool ph = !p.literal && (p.c == QLatin1Char('0') || p.c == QLatin1Char('#'));
        if (decimalPos >= 0 && i > decimalPos) {
            if (ph) {
                ++maxDecimals;
                if (p.c == QLatin1Char('0')) minDecimals = maxDecimals;
            }
        } else if (i != decimalPos && !(!p.literal && p.c == QLatin1Char(',')))
            intPattern.append(p);
    }
    QString intDigits, frac;
    decimalDigits(v, maxDecimals, intDigits, frac);
    // Trailing zeros beyond the required decimals are cut, so 1.5 with '0.0#' prints '1,5' and not
    // '1,50'.
    while (frac.size() > minDecimals && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // The minus shows only when a non-zero digit survives rounding, so -0.001 with '0.00' prints
    // '0,00'.
    const bool negative =
        v < 0 && (!intDigits.isEmpty() || frac.contains(QRegularExpression(QStringLiteral("[1-9]"))));

    // integer part: fill the placeholders from the right
    int placeholders = 0;
    for (const PatternChar& p : intPattern)
        if (!p.literal && (p.c == QLatin1Char('0') || p.c == QLatin1Char('#'))) ++placeholders;
    // the count of mandatory digits is the placeholders from the first '0' on
    int mandatory = 0;
    {
        // In '#,##0' only the last placeholder is mandatory, so zero prints '0', and a '#' before
        // the first '0' prints nothing when no digit is left for it.
        bool seenZero = false;
        for (const PatternChar& p : intPattern) {
            if (p.literal || (p.c != QLatin1Char('0') && p.c != QLatin1Char('#'))) continue;
            if (p.c == QLatin1Char('0')) seenZero = true;
            if (seenZero) ++mandatory;
        }
    }
    QString digits = intDigits;
    while (digits.size() < mandatory)
        digits.prepend(QLatin1Char('0'));
    // Digits are grouped in threes from the right with '.', so 1234567 becomes '1.234.567'.
    if (thousands) {
        QString grouped;
        for (int i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) grouped += QLatin1Char('.');
            grouped += digits[i];
        }
        digits = grouped;
    }
    // placeholders filled from the right; literals stay where they are
    int seen = 0;
    int remaining = int(digits.size());
    QString body;
    // Walks the integer pattern from the right, placing one digit per placeholder; the leftmost
    // placeholder takes any digits still left, so '0' prints all of 12345. With grouping, the
    // leftmost placeholder takes the whole grouped string and the others print nothing. Literals
    // stay where they stand.
    for (int i = int(intPattern.size()) - 1; i >= 0; --i) {
        const PatternChar& p = intPattern[i];
        const bool ph = !p.literal && (p.c == QLatin1Char('0') || p.c == QLatin1Char('#'));
        if (ph) {
            ++seen;
            if (thousands) {
                if (seen == placeholders) {
                    body.prepend(digits.left(remaining));
                    remaining = 0;
                }
                continue;
            }
            if (remaining > 0) {
                body.prepend(digits[remaining - 1]);
                --remaining;
            }
            if (seen == placeholders && remaining > 0) {
                body.prepend(digits.left(remaining));
                remaining = 0;
            }
        } else if (!p.literal && p.c == QLatin1Char('%'))
            body.prepend(QLatin1Char('%'));
        else
            body.prepend(p.c);
    }
    if (thousands && remaining > 0) body.prepend(digits.left(remaining));
    // A pattern with no integer placeholder, such as '.00', still puts a non-zero integer part in
    // front: 3.5 prints '3,50'.
    if (placeholders == 0 && !intDigits.isEmpty()) body.prepend(intDigits);
    // tail: the decimal part and what follows it
    QString tail;
    // The point becomes a comma, and each placeholder after it prints one fraction digit while
    // digits remain, so a '#' past the trimmed digits prints nothing. Literals are copied and
    // commas skipped.
    if (decimalPos >= 0) {
        tail += QLatin1Char(',');
        int used = 0;
        for (int i = decimalPos + 1; i < pc.size(); ++i) {
            const PatternChar& p = pc[i];
            const bool ph = !p.literal && (p.c == QLatin1Char('0') || p.c == QLatin1Char('#'));
            if (ph) {
                if (used < frac.size()) tail += frac[used];
                ++used;
            } else if (!p.literal && p.c == QLatin1Char(','))
                continue;
            else
                tail += p.c;
        }
    }
    return (negative ? QStringLiteral("-") : QString()) + body + tail;
}

// Up to 15 significant digits. Where that would need an exponent, the value is written with 10
// fixed decimals and trailing zeros and the point are trimmed, so 1e20 prints all 21 digits and
// 1e-5 prints '0,00001'.
QString generalNumber(double v)
{
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(v, 'f', 10);
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
    }
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

// A date pattern has a date or time letter outside quotes and no '0' or '#', so 'dd/mm/yyyy'
// counts as a date pattern and '0 dias' does not.
bool isDateFormat(const QString& fmt)
{
    bool inQuote = false;
    bool dateLetter = false;
    for (const QChar c : fmt) {
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote) continue;
        const QChar l = c.toLower();
        if (l == QLatin1Char('0') || l == QLatin1Char('#')) return false;
        if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') ||
            l == QLatin1Char('h') || l == QLatin1Char('n') || l == QLatin1Char('s'))
            dateLetter = true;
    }
    return dateLetter;
}

// Reads runs of one letter without regard to case. d is the day (ddd the short and dddd the full
// weekday in Portuguese), and m the month in the same way. y is the year; h, n and s are hours,
// minutes and seconds. Quoted text and backslash-escaped characters are copied, and so is any
// other run.
QString formatDate(const DateValue& d, const QString& fmt)
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString out;
    bool afterHour = false;
    for (int i = 0; i < fmt.size();) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('"')) {
            int end = int(fmt.indexOf(QLatin1Char('"'), i + 1));
            if (end < 0) end = int(fmt.size());
            out += fmt.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < fmt.size()) {
            out += fmt[i + 1];
            i += 2;
            continue;
        }
        const QChar l = c.toLower();
        int run = 1;
        while (i + run < fmt.size() && fmt[i + run].toLower() == l)
            ++run;
        if (l == QLatin1Char('d')) {
            if (run >= 4)
                out += br.dayName(d.date.dayOfWeek());
            else if (run == 3)
                out += br.dayName(d.date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += run == 2 ? QStringLiteral("%1").arg(d.date.day(), 2, 10, QLatin1Char('0'))
                                : QString::number(d.date.day());
        } else if (l == QLatin1Char('m')) {
            // after an hour, "mm" means minutes
            if (afterHour && run <= 2)
                out += run == 2 ? QStringLiteral("%1").arg(d.time.minute(), 2, 10, QLatin1Char('0'))
                                : QString::number(d.time.minute());
            else if (run >= 4)
                out += br.monthName(d.date.month());
            else if (run == 3)
                out += br.monthName(d.date.month(), QLocale::ShortFormat);
            else
                out += run == 2 ? QStringLiteral("%1").arg(d.date.month(), 2, 10, QLatin1Char('0'))
                                : QString::number(d.date.month());
            // Every m run clears the flag, so only the first m run after an hour is minutes: in
            // 'hh:mm dd/mm' the second mm is the month.
            afterHour = false;
        } else if (l == QLatin1Char('y')) {
            // Three or more y give the full year; one or two give the last two digits,
            // zero-padded.
            out += run >= 3 ? QString::number(d.date.year())
                            : QStringLiteral("%1").arg(d.date.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (l == QLatin1Char('h')) {
            out += run >= 2 ? QStringLiteral("%1").arg(d.time.hour(), 2, 10, QLatin1Char('0'))
                            : QString::number(d.time.hour());
            afterHour = true;
        } else if (l == QLatin1Char('n')) {
            out += run >= 2 ? QStringLiteral("%1").arg(d.time.minute(), 2, 10, QLatin1Char('0'))
                            : QString::number(d.time.minute());
        } else if (l == QLatin1Char('s')) {
            out += run >= 2 ? QStringLiteral("%1").arg(d.time.second(), 2, 10, QLatin1Char('0'))
                            : QString::number(d.time.second());
        } else
            out += QString(run, c);
        i += run;
    }
    return out;
}

} // namespace

// ---- public helpers ---------------------------------------------------

int comparePtbr(QStringView a, QStringView b)
{
    // Uses the same collator as the PTBR collation but without its ASCII shortcut, and folds the
    // result to -1, 0 or 1.
    const int r = collator().compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// '_' matches one character and '%' matches any run, including an empty one. Both sides are
// case-folded, so case never matters, and no character acts as an escape.
bool likeMatch(QStringView value, QStringView pattern)
{
    const QString v = value.toString().toCaseFolded();
    const QString p = pattern.toString().toCaseFolded();
    // iterative wildcard match with backtracking to the last %
    qsizetype vi = 0, pi = 0, starP = -1, starV = 0;
    while (vi < v.size()) {
        if (pi < p.size() && (p[pi] == QLatin1Char('_') || (p[pi] != QLatin1Char('%') && p[pi] == v[vi]))) {
            ++vi;
            ++pi;
        } else if (pi < p.size() && p[pi] == QLatin1Char('%')) {
            starP = pi++;
            starV = vi;
        } else if (starP >= 0) {
            // On a mismatch, the pattern restarts just after the last '%', and that '%' takes one
            // more value character; without an earlier '%' the match fails.
            pi = starP + 1;
            vi = ++starV;
        } else
            return false;
    }
    // Trailing '%' match the empty rest, so 'ab' matches 'ab%%'.
    while (pi < p.size() && p[pi] == QLatin1Char('%'))
        ++pi;
    return pi == p.size();
}

QString DateValue::iso() const
{
    QString s = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (hasTime) s += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    return s;
}

std::optional<DateValue> parseDate(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return std::nullopt;
    DateValue out;
    if (v.typeId() == QMetaType::QDate) {
        out.date = v.toDate();
        return out.date.isValid() ? std::optional(out) : std::nullopt;
    }
    if (v.typeId() == QMetaType::QDateTime) {
        out.date = v.toDateTime().date();
        out.time = v.toDateTime().time();
        // A time of exactly midnight counts as no time, so iso() prints the date alone.
        out.hasTime = out.time != QTime(0, 0);
        return out.date.isValid() ? std::optional(out) : std::nullopt;
    }
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int ||
        v.typeId() == QMetaType::Double) {
        // Numbers are Access serial dates: the whole part counts days from the fixed base date and
        // the fraction is a part of a day, so 0.25 adds 06:00:00.
        const double serial = v.toDouble();
        const double days = std::floor(serial);
        out.date = QDate(1899, 12, 30).addDays(qint64(days));
        // Seconds are rounded to the nearest one; a fraction that rounds to 0 or to a whole day
        // leaves no time and adds no day.
        const int secs = int(std::llround((serial - days) * 86400.0));
        if (secs > 0 && secs < 86400) {
            out.time = QTime(0, 0).addSecs(secs);
            out.hasTime = true;
        }
        return out.date.isValid() ? std::optional(out) : std::nullopt;
    }
    // Accepts yyyy-mm-dd, or d/m/yy and d/m/yyyy with the day first. Either may be followed by a
    // space or 'T' and h:mm, with optional seconds; fractional seconds are dropped.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\d{4})-(\d{1,2})-(\d{1,2})|(\d{1,2})/(\d{1,2})/(\d{2}|\d{4}))(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?\s*$)"));
    const auto m = re.match(v.toString());
    if (!m.hasMatch()) return std::nullopt;
    if (!m.captured(1).isEmpty())
        out.date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else {
        int year = m.captured(6).toInt();
        // A two-digit year below 30 falls in the 2000s and any other in the 1900s, so '05' gives
        // 2005 and '85' gives 1985.
        if (m.captured(6).size() == 2) year += year < 30 ? 2000 : 1900;
        out.date = QDate(year, m.captured(5).toInt(), m.captured(4).toInt());
    }
    // An impossible date, such as day 31 of a 30-day month, gives nullopt; it is not moved to a
    // nearby date.
    if (!out.date.isValid()) return std::nullopt;
    if (!m.captured(7).isEmpty()) {
        out.time = QTime(m.captured(7).toInt(), m.captured(8).toInt(), m.captured(9).toInt());
        if (!out.time.isValid()) return std::nullopt;
        out.hasTime = out.time != QTime(0, 0);
    }
    return out;
}

// A comma alone is the decimal point. When both appear, dots are thousands separators and the
// comma is the point. A dot alone stays a decimal point, so '1.234' reads as 1.234 and '1,5' as
// 1.5.
std::optional<double> parseNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    else if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.'))) {
        // 1.234,56
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    // Only a plain decimal with an optional sign and exponent passes; letters, currency signs or
    // blanks inside the text give nullopt.
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (!re.match(t).hasMatch()) return std::nullopt;
    return t.toDouble();
}

// Chooses by the format. No format, or 'General Number', writes the value plainly. A named date
// format, or one with date letters, goes through parseDate and formatDate. Anything else is read
// as a number, with the named number formats replaced by their patterns. A value that cannot be
// read as a date or number comes back as its text, and NULL gives NULL.
QVariant accessFormat(const QVariant& value, const QVariant& format)
{
    if (!value.isValid() || value.isNull()) return QVariant();
    const QString fmt = format.isValid() && !format.isNull() ? format.toString() : QString();
    const QString named = fmt.trimmed().toLower();
    const bool isText = value.typeId() == QMetaType::QString;
    if (fmt.isEmpty() || named == QLatin1String("general number")) {
        if (isText) return value.toString();
        // A QDate with no format prints day/month/year.
        if (value.typeId() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            return QString::number(value.toLongLong());
        return generalNumber(value.toDouble());
    }
    if (named == QLatin1String("short date") || named == QLatin1String("general date") || isDateFormat(fmt)) {
        auto d = parseDate(value);
        if (!d) return value.toString();
        if (named == QLatin1String("short date")) return formatDate(*d, QStringLiteral("dd/mm/yyyy"));
        if (named == QLatin1String("general date"))
            return formatDate(*d, d->hasTime ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                             : QStringLiteral("dd/mm/yyyy"));
        return formatDate(*d, fmt);
    }
    std::optional<double> number;
    if (isText)
        number = parseNumber(value.toString());
    else
        number = value.toDouble();
    if (!number) return value.toString();
    QString pattern = fmt;
    if (named == QLatin1String("fixed"))
        pattern = QStringLiteral("0.00");
    else if (named == QLatin1String("standard"))
        pattern = QStringLiteral("#,##0.00");
    else if (named == QLatin1String("percent"))
        pattern = QStringLiteral("0.00%");
    const QStringList sections = splitSections(pattern);
    const double v = *number;
    // A negative value with a non-empty second section is formatted as positive in that section,
    // so the section supplies any sign or brackets. The zero section applies only when a third,
    // non-empty one exists.
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        QString s = formatNumber(-v, sections[1]);
        return s;
    }
    if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty()) return formatNumber(v, sections[2]);
    return formatNumber(v, sections[0]);
}

namespace {

// Today and now as the program's clock tells them, in the stored form.
void fnToday(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Gives the date part only, in the ISO form rzt_cdate and parseDate also use.
    resultText(ctx, rzt::clock().today().toString(QStringLiteral("yyyy-MM-dd")));
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, rzt::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

} // namespace

// Any registration failure throws with the connection's message and code. A function with more
// than one arity is registered once per argument count.
void registerFunctions(sqlite3* db)
{
    auto check = [db](int rc) {
        if (rc != SQLITE_OK) throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), rc);
    };
    check(sqlite3_create_collation(db, "PTBR", SQLITE_UTF8, nullptr, collatePtbr));
    struct Fn
    {
        const char* name;
        int args;
        void (*f)(sqlite3_context*, int, sqlite3_value**);
    };
    static const Fn fns[] = {
        {"rzt_add", 2, fnAdd},
        {"rzt_like", 2, fnLike},
        {"rzt_format", 2, fnFormat},
        {"rzt_format", 1, fnFormat},
        {"rzt_cdate", 1, fnCDate},
        {"rzt_int", 1, fnWhole<down>},
        {"rzt_fix", 1, fnWhole<towardZero>},
        {"rzt_year", 1, fnDatePart<0>},
        {"rzt_month", 1, fnDatePart<1>},
        {"rzt_day", 1, fnDatePart<2>},
        {"rzt_round", 1, fnRound},
        {"rzt_round", 2, fnRound},
        {"rzt_clng", 1, fnClng},
        {"rzt_money", 1, fnMoney},
        {"rzt_tonumber", 1, fnToNumber},
        {"rzt_cstr", 1, fnCStr},
        {"rzt_sgn", 1, fnSgn},
        {"rzt_pow", 2, fnPow},
        {"rzt_upper", 1, fnCase<true>},
        {"rzt_lower", 1, fnCase<false>},
        {"rzt_right", 2, fnRight},
    };
    // Every function in fns is marked deterministic, which lets SQLite use it in index expressions
    // and CHECK constraints.
    for (const Fn& f : fns)
        check(sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.f,
                                         nullptr, nullptr, nullptr));
    // not deterministic: the clock moves
    check(sqlite3_create_function_v2(db, "rzt_today", 0, SQLITE_UTF8, nullptr, fnToday, nullptr, nullptr,
                                     nullptr));
    check(
        sqlite3_create_function_v2(db, "rzt_now", 0, SQLITE_UTF8, nullptr, fnNow, nullptr, nullptr, nullptr));
}

} // namespace rzt::sql
