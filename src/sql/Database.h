#pragma once

// The one connection to the encrypted database file.

#include "sql/Errors.h"
#include "sql/Translator.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

struct sqlite3;

namespace rzt::sql {

class Database
{
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file with its password. A missing file, a file that
    // is not a database or a wrong password, and a file another program
    // holds each throw DatabaseError with its own Portuguese message;
    // nothing is written to the file.
    void open(const QString& path, const QString& password);
    // Creates a new, empty encrypted file. Refuses an existing file.
    void create(const QString& path, const QString& password);
    void close();
    bool isOpen() const;
    // How long a statement waits for another program that holds the file
    // before it fails as busy: kBusyTimeoutMs unless set.
    static constexpr int kBusyTimeoutMs = 5000;
    void setBusyTimeout(int milliseconds);
    QString path() const;

    // Transactions. Nesting is not supported: begin() inside a transaction throws.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Runs one Access-dialect statement that returns no rows (DML or DDL)
    // and gives the number of rows changed (0 for DDL). DDL that SQLite
    // lacks is carried out by rebuilding the table, inside the current
    // transaction when there is one (else in one of its own).
    int execute(const QString& accessSql, const QVariantMap& params = {});
    // Runs one Access-dialect query and gives the first column of its first
    // row (a null QVariant when there is no row), mapped as datasets map it.
    QVariant scalar(const QString& accessSql, const QVariantMap& params = {});
    // Key given by the engine to the last row inserted on this connection.
    qint64 lastInsertId() const;

    // The schema as the translator sees it (cached; refreshed after DDL).
    const SchemaProvider& schema() const;
    // Translates with this database's schema (tests and diagnostics).
    TranslatedStatement translate(const QString& accessSql) const;

    sqlite3* handle() const;

    // Runs plain SQLite text (internal use: pragmas, index creation). The
    // schema cache is refreshed after CREATE, DROP and ALTER.
    void executeNative(const QString& sqliteSql);

    // The inside of the connection, for the other files of the layer
    // (sql/DatabaseImpl.h); nothing outside src/sql uses it.
    struct Impl;
    Impl& impl() const { return *d; }

private:
    std::unique_ptr<Impl> d;
};

// Rolls the transaction back on destruction unless commit() was called.
class TransactionGuard
{
public:
    explicit TransactionGuard(Database& db);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

// Values as the layer hands them out and takes them in (QVariant):
//   Text -> QString; Double -> double; Currency -> double with at most four
//   decimals (rounded when written); DateTime -> QDate (QDateTime when a time
//   is stored); Boolean -> bool; Byte, Integer, AutoNumber -> qint64;
//   NULL -> a null QVariant. QDate/QDateTime/bool/rzt::Currency parameters
//   are converted to the stored form.

} // namespace rzt::sql
