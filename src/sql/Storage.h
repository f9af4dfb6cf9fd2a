#pragma once

// How Access columns and values are kept in SQLite: declared types, the
// constraints that hold text widths and byte ranges, value binding and
// reading. Internal to the layer; docs/BANCO.md describes the mapping.

#include "sql/Dataset.h"
#include "sql/Translator.h"

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace rzt::sql {

// Column definition for CREATE TABLE / ADD COLUMN. The key is written on
// the column itself only when `inlineKey` (a single integer key column).
QString columnDeclaration(const ColumnDef& c, bool inlineKey);
QString createTableSql(const QString& table, const QList<ColumnDef>& columns);

// A column as the storage declares it, back to its Access type.
ColumnDef columnFromDeclaration(const QString& name, const QString& declaredType, bool notNull,
                                bool primaryKey, bool autoIncrement);

FieldType fieldTypeOf(AccessType t);
FieldType fieldTypeFromDeclared(const char* declaredType);

void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value);
// The value of a result column as the layer hands it out.
QVariant readValue(sqlite3_stmt* stmt, int column, FieldType type, ValueHint hint = ValueHint::Unknown);
// The value as a plain variant of its storage class.
QVariant readRaw(sqlite3_stmt* stmt, int column);

// The connection's last error in the words the user reads (engineError).
[[noreturn]] void throwEngineError(sqlite3* db, int rc);
QString widthMessage(const QString& column, int width);

} // namespace rzt::sql
