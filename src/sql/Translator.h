#pragma once

// Translation of the Access SQL dialect into SQLite SQL.
//
// The translator is a tokenizer and a parser producing a syntax tree, and an
// emitter writing SQLite text from that tree. It knows the database only
// through a SchemaProvider (the columns of a table), which it needs to tell a
// column from a select-list alias and to know the type of an operand.
//
// Contract with the runtime (Database/Dataset), which registers on every
// connection the functions and the collation the emitted text calls:
//
//   collation PTBR          text order and equality of pt_BR, case-insensitive,
//                           accent-sensitive ('óleo' = 'ÓLEO', 'Oleo' <> 'Óleo')
//   rzt_add(a, b)           Access "+" when an operand's type is not known:
//                           NULL if either is NULL; concatenation if either is
//                           text; numeric sum otherwise
//   rzt_like(value, pat)    LIKE with % and _, case-insensitive as PTBR
//   rzt_format(v, fmt)      Access Format() for number and date formats
//   rzt_cdate(x)            cDate(): 'dd/mm/yyyy' or ISO text to ISO date text
//   rzt_int(x)              Int(): largest whole number not above x
//   rzt_month(x), rzt_year(x), rzt_day(x)
//                           parts of an ISO date text, NULL for NULL
//   rzt_today(), rzt_now()  Date() and Now(): the program's clock (core/Clock.h)
//                           as ISO text
//
// The Access functions and what each becomes are the table in FunctionMap.cpp.
//
// Storage conventions the emitted text relies on: dates are ISO text
// 'YYYY-MM-DD' (with ' HH:MM:SS' when a time is present), Yes/No is 0/1,
// text columns are declared with COLLATE PTBR.

#include "sql/Errors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace rzt::sql {

// Access column types, as the DDL words of the upgrade statements name them:
// VarChar(n)/Text(n) -> Text, Char(n) -> FixedText, Double/Float -> Double,
// Currency/Money -> Currency, Date/DateTime -> DateTime, Logical/Bit/YesNo ->
// Boolean, Byte -> Byte, Integer/Long -> Integer, Counter/AutoIncrement ->
// AutoNumber.
enum class AccessType { Text, FixedText, Double, Currency, DateTime, Boolean, Byte, Integer, AutoNumber };

struct ColumnDef
{
    QString name;
    AccessType type = AccessType::Text;
    int width = 0; // characters of a Text/FixedText column; 0 means 255
    bool notNull = false;
    bool primaryKey = false;

    bool operator==(const ColumnDef&) const = default;
};

class SchemaProvider
{
public:
    virtual ~SchemaProvider() = default;
    // Columns of the table named `table` (any case), in order; nullopt when
    // there is no such table.
    virtual std::optional<QList<ColumnDef>> columns(const QString& table) const = 0;
    // The table's name as the database spells it (the argument when unknown).
    virtual QString tableName(const QString& table) const { return table; }
};

// One ORDER BY term of a SimpleSelect.
struct OrderTerm
{
    QString sql;        // translated term, without ASC/DESC
    QString column;     // the table's column name when the term is a plain column, else empty
    bool descending = false;
};

// A SELECT over a single table, without join, grouping, DISTINCT, compound
// part or subquery in its FROM: the dataset can page through it by key.
struct SimpleSelect
{
    QString table;       // the table's name as the schema spells it
    QString columnsSql;  // translated select list
    QString whereSql;    // translated condition without the word WHERE; empty when none
    QList<OrderTerm> orderBy;
    std::optional<qint64> limit; // TOP n
    QString fromSql;     // translated FROM clause without the word FROM ("Dados AS D")
    QString alias;       // the alias the statement gives the table, empty when none
};

enum class StatementKind {
    Select,
    Insert,
    Update,
    Delete,
    CreateTable, // table, columns
    AlterAdd,    // table, columns (the new ones, in order)
    AlterColumn, // table, columns (exactly one: the column with its new type)
    AlterDrop,   // table, dropColumns
    DropTable,   // table
    CreateIndex, // table, sql (SQLite text)
    DropIndex,   // table, sql (SQLite text)
};

// What the translator knows of the kind of a result column's values; the
// dataset uses it for computed columns, which carry no declared type.
enum class ValueHint { Unknown, Text, Number, Date, Boolean };

struct TranslatedStatement
{
    StatementKind kind = StatementKind::Select;
    QString sql;              // SQLite text for Select, Insert, Update, Delete
    QString table;            // target table of DML and DDL
    QList<ColumnDef> columns;
    QStringList dropColumns;
    QStringList parameters;   // :Name parameters in order of first appearance, without the colon
    std::optional<SimpleSelect> simple; // set for selects that qualify
    QList<ValueHint> resultHints; // one per result column of a select; empty when not known
};

// Translates one Access-dialect statement. Throws DatabaseError on a syntax
// error (the message names the offending token and its position). Unknown
// tables and columns are left for the engine to report with its own message.
TranslatedStatement translate(const QString& accessSql, const SchemaProvider& schema);

} // namespace rzt::sql
