#pragma once

// Inside of Database, shared by the files of the layer.

#include "sql/Database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <sqlite3.h>

namespace rzt::sql {

// The schema as read from the file, for the translator.
class SchemaCache : public SchemaProvider
{
public:
    struct Table
    {
        QString name;
        QList<ColumnDef> columns;
    };
    void load(sqlite3* db);
    void clear() { m_tables.clear(); }
    std::optional<QList<ColumnDef>> columns(const QString& table) const override;
    QString tableName(const QString& table) const override;
    const Table* find(const QString& table) const;

private:
    QHash<QString, Table> m_tables; // key: lower-case name
};

// Something that holds a statement open between calls (a dataset reading
// forward). The connection asks it to let go before a rollback, a change
// of the schema or closing.
class CursorHolder
{
public:
    virtual ~CursorHolder() = default;
    virtual void releaseCursor() = 0;
    virtual void connectionClosing() = 0;
    virtual void connectionDestroyed() = 0;
};

struct Database::Impl
{
    sqlite3* db = nullptr;
    QString path;
    int busyTimeoutMs = Database::kBusyTimeoutMs;
    SchemaCache schema;
    QHash<QString, sqlite3_stmt*> statements; // prepared, idle
    QHash<QString, TranslatedStatement> translations;
    QList<CursorHolder*> holders;
    // Counts changes of structure (and closings): a dataset prepared under
    // another count prepares again when it opens.
    quint64 schemaGeneration = 0;

    sqlite3_stmt* acquire(const QString& sql);
    void release(const QString& sql, sqlite3_stmt* stmt);
    void clearStatements();
    const TranslatedStatement& translated(const QString& accessSql);
    void schemaChanged();
    void releaseCursors();
    void exec(const QString& sql);
    void check(int rc) const;
    void requireOpen() const;
};

// A prepared statement borrowed from the connection's cache for one use.
class Statement
{
public:
    Statement(Database::Impl& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* handle() const { return m_stmt; }
    // Binds :Name parameters from the map (names compared without case);
    // a parameter without a value is NULL.
    void bindNamed(const QVariantMap& values);
    void bind(int index, const QVariant& value);
    // True while there is a row.
    bool step();
    void reset();

private:
    Database::Impl& m_db;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace rzt::sql
