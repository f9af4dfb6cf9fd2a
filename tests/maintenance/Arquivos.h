#pragma once

// Files and databases as the maintenance tests look at them.

#include "core/Settings.h"
#include "sql/Database.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rzt::test {

// The bytes of a file; empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file, making its folder first; false when it cannot.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The rows of an Access-dialect query on the database at `path` (the
// program's password), as TestDatabase::rows gives them.
inline QStringList rowsOf(const QString& path, const QString& accessSql)
{
    sql::Database db;
    db.open(path, Settings::defaultDatabasePassword());
    return TestDatabase::rows(db, accessSql);
}

// The station names of the database at `path`, by code.
inline QStringList stationNames(const QString& path)
{
    return rowsOf(path, QStringLiteral("SELECT Nome FROM RZT ORDER BY Codigo"));
}

// Adds a table of `rows` random blobs of `bytes` each: pages that opening
// the database does not read, and that do not shrink in an archive.
inline void addFiller(sql::Database& db, int rows, int bytes = 400)
{
    db.executeNative(QStringLiteral("CREATE TABLE Enchimento (t BLOB)"));
    db.executeNative(
        QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                       "INSERT INTO Enchimento SELECT randomblob(%2) FROM c")
            .arg(rows)
            .arg(bytes));
}

} // namespace rzt::test
