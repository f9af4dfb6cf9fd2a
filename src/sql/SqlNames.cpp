/*
 * Decides whether a name can appear bare in SQLite text and quotes it when it cannot. The keyword
 * set is built once, on the first call, from a fixed list that is matched in upper case.
 */
#include "sql/SqlNames.h"

#include <QSet>

namespace rzt::sql {

namespace {

const QSet<QString>& sqliteKeywords()
{
    // A function-local static is initialised only once, even when the first calls come from
    // several threads.
    static const QSet<QString> words = [] {
        const char* const list[] = {
            "ABORT",      "ACTION",    "ADD",         "AFTER",        "ALL",          "ALTER",
            "ANALYZE",    "AND",       "AS",          "ASC",          "ATTACH",       "AUTOINCREMENT",
            "BEFORE",     "BEGIN",     "BETWEEN",     "BY",           "CASCADE",      "CASE",
            "CAST",       "CHECK",     "COLLATE",     "COLUMN",       "COMMIT",       "CONFLICT",
            "CONSTRAINT", "CREATE",    "CROSS",       "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP",
            "DATABASE",   "DEFAULT",   "DEFERRABLE",  "DEFERRED",     "DELETE",       "DESC",
            "DETACH",     "DISTINCT",  "DROP",        "EACH",         "ELSE",         "END",
            "ESCAPE",     "EXCEPT",    "EXCLUSIVE",   "EXISTS",       "EXPLAIN",      "FAIL",
            "FOR",        "FOREIGN",   "FROM",        "FULL",         "GLOB",         "GROUP",
            "HAVING",     "IF",        "IGNORE",      "IMMEDIATE",    "IN",           "INDEX",
            "INDEXED",    "INITIALLY", "INNER",       "INSERT",       "INSTEAD",      "INTERSECT",
            "INTO",       "IS",        "ISNULL",      "JOIN",         "KEY",          "LEFT",
            "LIKE",       "LIMIT",     "MATCH",       "NATURAL",      "NO",           "NOT",
            "NOTNULL",    "NULL",      "OF",          "OFFSET",       "ON",           "OR",
            "ORDER",      "OUTER",     "PLAN",        "PRAGMA",       "PRIMARY",      "QUERY",
            "RAISE",      "RECURSIVE", "REFERENCES",  "REGEXP",       "REINDEX",      "RELEASE",
            "RENAME",     "REPLACE",   "RESTRICT",    "RIGHT",        "ROLLBACK",     "ROW",
            "SAVEPOINT",  "SELECT",    "SET",         "TABLE",        "TEMP",         "TEMPORARY",
            "THEN",       "TO",        "TRANSACTION", "TRIGGER",      "UNION",        "UNIQUE",
            "UPDATE",     "USING",     "VACUUM",      "VALUES",       "VIEW",         "VIRTUAL",
            "WHEN",       "WHERE",     "WITH",        "WITHOUT",
        };
        QSet<QString> s;
        for (const char* w : list)
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

} // namespace

bool needsQuoting(const QString& name)
{
    // Only the first character must be a letter, an underscore or a non-ASCII character; later
    // ones may also be digits, so "a1" stays bare while "1a" and "a-b" are quoted.
    if (name.isEmpty()) return true;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_') ||
                            c.unicode() >= 0x80;
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!letter && !(digit && i > 0)) return true;
    }
    // A name that is plain in form is still quoted when it is a keyword in any case, so "order"
    // becomes "\"order\"".
    return sqliteKeywords().contains(name.toUpper());
}

QString quoted(const QString& name)
{
    QString q = name;
    // Doubling embedded double quotes keeps the name one identifier: a"b becomes "a""b".
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString identifier(const QString& name)
{
    return needsQuoting(name) ? quoted(name) : name;
}

} // namespace rzt::sql
