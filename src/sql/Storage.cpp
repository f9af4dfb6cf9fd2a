/*
 * Translates the Access column types of the dialect into SQLite column declarations and back, and
 * moves values between Qt variants and SQLite statements. createTableSql checks the counter rules
 * first, then builds each column with columnDeclaration, putting the primary key either inline on
 * one column or in a table-level PRIMARY KEY clause. columnFromDeclaration reads a declared type
 * string back into a ColumnDef by keyword, and fieldTypeFromDeclared reduces that to a FieldType.
 * bindValue and readValue form a pair: dates are written as ISO text and parsed back with
 * parseDate, booleans as 0/1 and money as double. Engine failures are raised through
 * throwEngineError with SQLite's own message.
 */
#include "sql/Storage.h"

#include "core/Currency.h"
#include "sql/Errors.h"
#include "sql/Functions.h"
#include "sql/SqlNames.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>

namespace rzt::sql {

namespace {

int widthOf(const ColumnDef& c)
{
    // A width of zero or less counts as unset, so a Text column with width 0 is declared as
    // VARCHAR(255).
    return c.width > 0 ? c.width : 255;
}

} // namespace

QString columnDeclaration(const ColumnDef& c, bool inlineKey)
{
    const QString q = quoted(c.name);
    QString s = q + QLatin1Char(' ');
    switch (c.type) {
    case AccessType::Text:
    case AccessType::FixedText: {
        const int w = widthOf(c);
        // SQLite does not enforce the n in VARCHAR(n), so the CHECK enforces the width. Its
        // constraint name carries the column and the width, e.g. "largura:Nome:30" for a
        // 30-character Nome.
        s += QStringLiteral("%1(%2) COLLATE PTBR")
                 .arg(c.type == AccessType::Text ? QStringLiteral("VARCHAR") : QStringLiteral("CHAR"))
                 .arg(w);
        s += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                 .arg(quoted(QStringLiteral("largura:%1:%2").arg(c.name).arg(w)), q)
                 .arg(w);
        break;
    }
    case AccessType::Double:
        s += QStringLiteral("DOUBLE");
        break;
    case AccessType::Currency:
        s += QStringLiteral("CURRENCY REAL");
        break;
    case AccessType::DateTime:
        s += QStringLiteral("DATETIME");
        break;
    case AccessType::Boolean:
        // Yes/No is never empty: rows that predate the column, and rows
        // inserted without it, read No.
        s += QStringLiteral("LOGICAL DEFAULT 0");
        break;
    case AccessType::Byte:
        // The range check is named the same way, e.g. "faixa:Idade:0:255", because TINYINT alone
        // does not limit values in SQLite.
        s += QStringLiteral("TINYINT CONSTRAINT %1 CHECK (%2 BETWEEN 0 AND 255)")
                 .arg(quoted(QStringLiteral("faixa:%1:0:255").arg(c.name)), q);
        break;
    case AccessType::Integer:
        s += QStringLiteral("INTEGER");
        break;
    case AccessType::AutoNumber:
        s += QStringLiteral("INTEGER");
        break;
    }
    // Inlining gives "INTEGER PRIMARY KEY", which SQLite makes the rowid alias. AUTOINCREMENT is
    // accepted only on that form, and it stops numbers of deleted rows from being reused.
    if (inlineKey) {
        s += QStringLiteral(" PRIMARY KEY");
        if (c.type == AccessType::AutoNumber) s += QStringLiteral(" AUTOINCREMENT");
    }
    if (c.notNull) s += QStringLiteral(" NOT NULL");
    return s;
}

QString createTableSql(const QString& table, const QList<ColumnDef>& columns)
{
    QStringList keys;
    bool autoNumber = false;
    for (const ColumnDef& c : columns) {
        if (c.primaryKey) keys << c.name;
        autoNumber = autoNumber || c.type == AccessType::AutoNumber;
    }
    // A counter is the table's key: SQLite numbers only its integer key.
    if (autoNumber) {
        int counters = 0;
        for (const ColumnDef& c : columns)
            if (c.type == AccessType::AutoNumber) ++counters;
        bool counterIsKey = false;
        for (const ColumnDef& c : columns)
            if (c.type == AccessType::AutoNumber && (keys.isEmpty() || (keys.size() == 1 && c.primaryKey)))
                counterIsKey = true;
        if (counters > 1 || !counterIsKey)
            throw DatabaseError(
                QStringLiteral(
                    "A tabela %1: um campo de numeração automática precisa ser a única chave primária.")
                    .arg(table));
    }
    QStringList defs;
    bool inlined = false;
    for (const ColumnDef& c : columns) {
        bool inlineKey = false;
        // At most one column is inlined: the counter, or a sole Integer key. A sole Text key or a
        // composite key (A, B) falls through to the table-level clause.
        if (!inlined && (c.type == AccessType::AutoNumber ||
                         (keys.size() == 1 && c.primaryKey && (c.type == AccessType::Integer))))
            inlineKey = true;
        inlined = inlined || inlineKey;
        defs << columnDeclaration(c, inlineKey);
    }
    // No table clause is added once a key is inlined, because SQLite rejects a second PRIMARY KEY.
    // When the counter was inlined, the check above has already ensured that keys holds nothing
    // but it.
    if (!keys.isEmpty() && !inlined) {
        QStringList q;
        for (const QString& k : keys)
            q << quoted(k);
        defs << QStringLiteral("PRIMARY KEY (%1)").arg(q.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table), defs.join(QStringLiteral(", ")));
}

ColumnDef columnFromDeclaration(const QString& name, const QString& declaredType, bool notNull,
                                bool primaryKey, bool autoIncrement)
{
    ColumnDef c;
    c.name = name;
    c.notNull = notNull;
    c.primaryKey = primaryKey;
    // The order of tests matters. TINYINT must come before the generic INT match, and VARCHAR
    // before CHAR. For example, "VARCHAR(40) COLLATE PTBR" gives Text 40, "BIGINT" gives Integer,
    // and "CURRENCY REAL" gives Currency. Anything unmatched, such as "DOUBLE", "REAL" or an empty
    // string, ends as Double.
    const QString t = declaredType.trimmed().toUpper();
    static const QRegularExpression widthRe(QStringLiteral(R"(\((\d+)\))"));
    const auto m = widthRe.match(t);
    // Only the first parenthesised number is taken: "CHAR(10)" gives 10. A type without one gives
    // 0, which the text branches turn into 255.
    const int width = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (t.startsWith(QLatin1String("VARCHAR")) || t.startsWith(QLatin1String("TEXT"))) {
        c.type = AccessType::Text;
        c.width = width > 0 ? width : 255;
    } else if (t.startsWith(QLatin1String("CHAR"))) {
        c.type = AccessType::FixedText;
        c.width = width > 0 ? width : 255;
    } else if (t.startsWith(QLatin1String("CURRENCY")))
        c.type = AccessType::Currency;
    else if (t.startsWith(QLatin1String("DATETIME")) || t.startsWith(QLatin1String("DATE")))
        c.type = AccessType::DateTime;
    else if (t.startsWith(QLatin1String("LOGICAL")) || t.startsWith(QLatin1String("BOOL")))
        c.type = AccessType::Boolean;
    else if (t.startsWith(QLatin1String("TINYINT")))
        c.type = AccessType::Byte;
    else if (t.contains(QLatin1String("INT")))
        c.type = primaryKey && autoIncrement ? AccessType::AutoNumber : AccessType::Integer;
    else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
             t.contains(QLatin1String("TEXT"))) {
        c.type = AccessType::Text;
        c.width = width > 0 ? width : 255;
    } else
        c.type = AccessType::Double;
    return c;
}

FieldType fieldTypeOf(AccessType t)
{
    switch (t) {
    case AccessType::Text:
    case AccessType::FixedText:
        return FieldType::Text;
    case AccessType::Double:
        return FieldType::Double;
    case AccessType::Currency:
        return FieldType::Currency;
    case AccessType::DateTime:
        return FieldType::DateTime;
    case AccessType::Boolean:
        return FieldType::Boolean;
    case AccessType::Byte:
        return FieldType::Byte;
    case AccessType::Integer:
        return FieldType::Integer;
    case AccessType::AutoNumber:
        return FieldType::AutoNumber;
    }
    // This is reached only for a value outside the enumerators.
    return FieldType::Unknown;
}

FieldType fieldTypeFromDeclared(const char* declaredType)
{
    if (!declaredType) return FieldType::Unknown;
    // All flags are false here, so an integer declaration maps to Integer and never to AutoNumber.
    // A null declared type gives Unknown.
    return fieldTypeOf(
        columnFromDeclaration(QString(), QString::fromUtf8(declaredType), false, false, false).type);
}

void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& v)
{
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else if (v.userType() == qMetaTypeId<rzt::Currency>()) {
        rc = sqlite3_bind_double(stmt, index, v.value<rzt::Currency>().toDouble());
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::ULong:
            // Every integer width is bound as a 64-bit SQLite integer.
            rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, v.toDouble());
            break;
        case QMetaType::QDate: {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since t is destroyed when this case
            // ends.
            const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
            rc = sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            // A value at exactly midnight is stored as date-only text, in the same form as a
            // QDate, instead of carrying " 00:00:00".
            const QString f = dt.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd")
                                                       : QStringLiteral("yyyy-MM-dd HH:mm:ss");
            const QByteArray t = dt.toString(f).toUtf8();
            rc = sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    }
    // Every bind failure becomes an exception that carries the connection's error text.
    if (rc != SQLITE_OK) throwEngineError(db, rc);
}

QVariant readRaw(sqlite3_stmt* stmt, int column)
{
    // The result follows the value's storage class, not its declared type. Text is decoded with
    // its byte length, and SQL NULL gives an invalid QVariant.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                          sqlite3_column_bytes(stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default:
        return QVariant();
    }
}

QVariant readValue(sqlite3_stmt* stmt, int column, FieldType type, ValueHint hint)
{
    const int storage = sqlite3_column_type(stmt, column);
    // A NULL is returned as an invalid QVariant whatever the field type.
    if (storage == SQLITE_NULL) return QVariant();
    switch (type) {
    case FieldType::DateTime: {
        QVariant raw = readRaw(stmt, column);
        auto d = parseDate(raw);
        // Text that parseDate cannot read is returned as it was stored rather than dropped.
        if (!d) return raw;
        if (d->hasTime) return QVariant(QDateTime(d->date, d->time));
        return QVariant(d->date);
    }
    case FieldType::Boolean:
        // Any nonzero value reads as true, including stored integers other than 1.
        return QVariant(sqlite3_column_int64(stmt, column) != 0);
    case FieldType::Double:
    case FieldType::Currency:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(stmt, column));
        return readRaw(stmt, column);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::AutoNumber:
        if (storage == SQLITE_INTEGER) return QVariant(qint64(sqlite3_column_int64(stmt, column)));
        // A float in an integer column is rounded to the nearest integer, so 2.5 becomes 3.
        if (storage == SQLITE_FLOAT) return QVariant(qint64(qRound64(sqlite3_column_double(stmt, column))));
        return readRaw(stmt, column);
    case FieldType::Text:
        if (storage == SQLITE_TEXT) return readRaw(stmt, column);
        // A number stored in a Text column comes back as its string, e.g. 42 becomes "42".
        return QVariant(readRaw(stmt, column).toString());
    case FieldType::Unknown:
        break;
    }
    // The hint is consulted only when the field type is Unknown. It lets untyped columns still
    // come back as dates or booleans.
    if (hint == ValueHint::Date && storage == SQLITE_TEXT) {
        auto d = parseDate(readRaw(stmt, column));
        if (d) return d->hasTime ? QVariant(QDateTime(d->date, d->time)) : QVariant(d->date);
    }
    if (hint == ValueHint::Boolean && storage == SQLITE_INTEGER)
        return QVariant(sqlite3_column_int64(stmt, column) != 0);
    return readRaw(stmt, column);
}

QString widthMessage(const QString& column, int width)
{
    // The message is in Portuguese, like the other user-facing errors here, and names the column
    // and its maximum length.
    return QStringLiteral("O campo %1 aceita no máximo %2 caracteres.").arg(column).arg(width);
}

void throwEngineError(sqlite3* db, int rc)
{
    // sqlite3_errmsg reports the latest error on this connection, so this must run before any
    // other call on db.
    throw engineError(rc, QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace rzt::sql
