/*
 * Holds the table of Access functions the translator rewrites, and the emitters that turn a call
 * into a SQLite expression plus the kind of its result. The call's arguments arrive already
 * written as SQL, each with a known kind. Plain rows rename the call to a SQLite or rzt_ function
 * and keep the argument list; the other emitters build CASE, IFNULL or substr expressions or add
 * arguments. findFunction finds a row by name without regard to case; each row's minimum and
 * maximum give the argument counts a call may have.
 */
#include "sql/FunctionMap.h"

#include <QStringList>

namespace rzt::sql::translation {

namespace {

Typed make(const QString& sql, Kind kind)
{
    Typed t;
    t.sql = sql;
    t.kind = kind;
    return t;
}

// Equal kinds stay and Unknown yields to the other kind. Number and Boolean together give Number;
// any other pair, such as Text with Date, gives Unknown.
Kind merge(Kind x, Kind y)
{
    if (x == y) return x;
    if (x == Kind::Unknown) return y;
    if (y == Kind::Unknown) return x;
    if (numeric(x) && numeric(y)) return Kind::Number;
    return Kind::Unknown;
}

QString argumentList(const std::vector<Typed>& args)
{
    QStringList parts;
    for (const Typed& a : args)
        parts << a.sql;
    return parts.join(QStringLiteral(", "));
}

// name(arguments) with the SQLite function of the row
Typed plain(const FunctionCall& c)
{
    return make(QString::fromLatin1(c.info.sqlite) + QLatin1Char('(') + argumentList(c.args) +
                    QLatin1Char(')'),
                c.info.kind);
}

Typed iif(const FunctionCall& c)
{
    const auto& a = c.args;
    // a NULL branch says nothing of the kind of the other
    const Kind k1 = c.expr.args[1]->kind == ast::ExprKind::Null ? Kind::Unknown : a[1].kind;
    const Kind k2 = c.expr.args[2]->kind == ast::ExprKind::Null ? Kind::Unknown : a[2].kind;
    // IIF becomes a CASE, so only the branch that is chosen is evaluated.
    return make(QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(a[0].sql, a[1].sql, a[2].sql),
                merge(k1, k2));
}

Typed isNull(const FunctionCall& c)
{
    return make(QStringLiteral("(%1 IS NULL)").arg(c.args[0].sql), Kind::Boolean);
}

Typed nz(const FunctionCall& c)
{
    const auto& a = c.args;
    // With a second argument, NZ is IFNULL of both. With one argument, NULL becomes '' when the
    // argument is known to be text, and 0 otherwise, including when its kind is Unknown.
    if (a.size() == 2)
        return make(QStringLiteral("IFNULL(%1, %2)").arg(a[0].sql, a[1].sql), merge(a[0].kind, a[1].kind));
    const QString fallback = a[0].kind == Kind::Text ? QStringLiteral("''") : QStringLiteral("0");
    return make(QStringLiteral("IFNULL(%1, %2)").arg(a[0].sql, fallback), a[0].kind);
}

Typed switchCase(const FunctionCall& c)
{
    const auto& a = c.args;
    // SWITCH takes condition-value pairs, so an odd count throws; when no condition is true the
    // CASE has no ELSE and gives NULL.
    if (a.size() % 2) wrongArgumentCount(c.expr);
    QString s = QStringLiteral("(CASE");
    // The result kind starts from the first value and merges each later value; the conditions at
    // even places take no part.
    Kind k = a[1].kind;
    for (size_t i = 0; i < a.size(); i += 2) {
        s += QStringLiteral(" WHEN %1 THEN %2").arg(a[i].sql, a[i + 1].sql);
        if (i > 0) k = merge(k, a[i + 1].kind);
    }
    return make(s + QStringLiteral(" END)"), k);
}

Typed choose(const FunctionCall& c)
{
    const auto& a = c.args;
    // The index is cast to INTEGER and choice i is written as WHEN i. So CHOOSE(2, 'a', 'b') gives
    // 'b', and an index outside 1..n gives NULL.
    QString s = QStringLiteral("(CASE CAST(%1 AS INTEGER)").arg(a[0].sql);
    Kind k = a[1].kind;
    for (size_t i = 1; i < a.size(); ++i) {
        s += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(a[i].sql);
        k = merge(k, a[i].kind);
    }
    return make(s + QStringLiteral(" END)"), k);
}

Typed left(const FunctionCall& c)
{
    // substr counts from 1, so LEFT(s, n) is the substring from position 1 of length n.
    return make(QStringLiteral("substr(%1, 1, %2)").arg(c.args[0].sql, c.args[1].sql), Kind::Text);
}

Typed format(const FunctionCall& c)
{
    // Without a format the literal NULL is written, so each call emitted here passes two arguments
    // to rzt_format.
    const QString fmt = c.args.size() == 2 ? c.args[1].sql : QStringLiteral("NULL");
    return make(QStringLiteral("rzt_format(%1, %2)").arg(c.args[0].sql, fmt), Kind::Text);
}

Typed ccur(const FunctionCall& c)
{
    // Rounds half to even at four decimals through rzt_round.
    return make(QStringLiteral("rzt_round(%1, 4)").arg(c.args[0].sql), Kind::Number);
}

// Today and the time of day come from the program's clock (see Functions.h).
Typed today(const FunctionCall&)
{
    return make(QStringLiteral("rzt_today()"), Kind::Date);
}

Typed now(const FunctionCall&)
{
    return make(QStringLiteral("rzt_now()"), Kind::Date);
}

Typed aggregate(const FunctionCall& c)
{
    // The row's name in lower case is used as the SQLite aggregate's name, so SUM, COUNT, AVG, MIN
    // and MAX map onto SQLite's own.
    const QString name = QString::fromLatin1(c.info.name).toLower();
    const bool minMax = name == QLatin1String("min") || name == QLatin1String("max");
    // COUNT(*) is written as it stands; a count over an argument counts its non-NULL values.
    if (name == QLatin1String("count") && c.expr.args[0]->kind == ast::ExprKind::Star)
        return make(QStringLiteral("count(*)"), Kind::Number);
    // The parsed call's negated flag adds DISTINCT. MIN and MAX keep their argument's kind; the
    // other aggregates give Number.
    return make(QStringLiteral("%1(%2%3)")
                    .arg(name, c.expr.negated ? QStringLiteral("DISTINCT ") : QString(), c.args[0].sql),
                minMax ? c.args[0].kind : Kind::Number);
}

} // namespace

const std::vector<FunctionInfo>& functionTable()
{
    using K = Kind;
    // A row with a SQLite name is written by plain as that function over the arguments; a row
    // whose kind is Unknown lets its emitter work the kind out. Several Access names share one
    // function: CINT and CBYTE use rzt_clng like CLNG, and CDBL, CSNG and VAL use rzt_tonumber.
    // DATE and NOW take no arguments and read the program's clock.
    static const std::vector<FunctionInfo> table = {
        // name, arguments (least, most), result, emitter, SQLite function
        {"IIF", 3, 3, K::Unknown, iif},
        {"ISNULL", 1, 1, K::Boolean, isNull},
        {"NZ", 1, 2, K::Unknown, nz},
        {"SWITCH", 2, -1, K::Unknown, switchCase},
        {"CHOOSE", 2, -1, K::Unknown, choose},
        {"MID", 2, 3, K::Text, plain, "substr"},
        {"LEFT", 2, 2, K::Text, left},
        {"RIGHT", 2, 2, K::Text, plain, "rzt_right"},
        {"FORMAT", 1, 2, K::Text, format},
        {"LEN", 1, 1, K::Number, plain, "length"},
        {"UCASE", 1, 1, K::Text, plain, "rzt_upper"},
        {"LCASE", 1, 1, K::Text, plain, "rzt_lower"},
        {"TRIM", 1, 1, K::Text, plain, "trim"},
        {"LTRIM", 1, 1, K::Text, plain, "ltrim"},
        {"RTRIM", 1, 1, K::Text, plain, "rtrim"},
        {"CDATE", 1, 1, K::Date, plain, "rzt_cdate"},
        {"DATEVALUE", 1, 1, K::Date, plain, "rzt_cdate"},
        {"INT", 1, 1, K::Number, plain, "rzt_int"},
        {"FIX", 1, 1, K::Number, plain, "rzt_fix"},
        {"MONTH", 1, 1, K::Number, plain, "rzt_month"},
        {"YEAR", 1, 1, K::Number, plain, "rzt_year"},
        {"DAY", 1, 1, K::Number, plain, "rzt_day"},
        {"ABS", 1, 1, K::Number, plain, "abs"},
        {"ROUND", 1, 2, K::Number, plain, "rzt_round"},
        {"CLNG", 1, 1, K::Number, plain, "rzt_clng"},
        {"CINT", 1, 1, K::Number, plain, "rzt_clng"},
        {"CBYTE", 1, 1, K::Number, plain, "rzt_clng"},
        {"CDBL", 1, 1, K::Number, plain, "rzt_tonumber"},
        {"CSNG", 1, 1, K::Number, plain, "rzt_tonumber"},
        {"VAL", 1, 1, K::Number, plain, "rzt_tonumber"},
        {"CSTR", 1, 1, K::Text, plain, "rzt_cstr"},
        {"STR", 1, 1, K::Text, plain, "rzt_cstr"},
        {"SGN", 1, 1, K::Number, plain, "rzt_sgn"},
        {"CCUR", 1, 1, K::Number, ccur},
        {"DATE", 0, 0, K::Date, today},
        {"NOW", 0, 0, K::Date, now},
        {"SUM", 1, 1, K::Number, aggregate, nullptr, true},
        {"COUNT", 1, 1, K::Number, aggregate, nullptr, true},
        {"AVG", 1, 1, K::Number, aggregate, nullptr, true},
        {"MIN", 1, 1, K::Unknown, aggregate, nullptr, true},
        {"MAX", 1, 1, K::Unknown, aggregate, nullptr, true},
    };
    return table;
}

const FunctionInfo* findFunction(const QString& name)
{
    // Linear search in table order; 'iif' and 'IIf' find the same row.
    for (const FunctionInfo& f : functionTable())
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

void wrongArgumentCount(const ast::Expr& call)
{
    // The message gives the call's text and its position, both taken from the parsed expression.
    throw DatabaseError(QStringLiteral("Número errado de argumentos na função %1 (posição %2).")
                            .arg(call.text)
                            .arg(call.pos));
}

} // namespace rzt::sql::translation
