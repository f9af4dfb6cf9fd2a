#pragma once

// A database for tests: a temporary folder holding Dados.mdb, created through
// the layer with the program's standard password and the six tables of the
// current schema (7.8.3.0) with their seed rows. Stations and movement rows
// are added by the test that needs them.

#include "data/DataModule.h"
#include "sql/Database.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <string>

namespace rzt::test {

// The message of the database error `f` raises, or "(no error)".
std::string failure(const std::function<void()>& f);

class TestDatabase
{
public:
    enum class Content { Empty, Schema, SchemaAndSeeds };
    explicit TestDatabase(Content content = Content::SchemaAndSeeds);

    sql::Database& db() { return m_db; }
    QString folder() const { return m_dir.path(); }
    QString path() const; // folder()/Dados.mdb
    QString password() const;

    // Access CREATE TABLE statements of the six tables, as the layer runs them.
    static QStringList schemaStatements();
    // INSERT statements of the seed rows of Produtos, Tipos, ConfigImp, Versao.
    static QStringList seedStatements();

    // Rows of an Access-dialect query, each as its values in plainText form
    // joined by "|".
    static QStringList rows(sql::Database& db, const QString& accessSql, const QVariantMap& params = {});
    QStringList rows(const QString& accessSql, const QVariantMap& params = {})
    {
        return rows(m_db, accessSql, params);
    }

    // A data module with its connection open on this database, installed as
    // dmPrincipal() (it uninstalls itself when destroyed).
    std::unique_ptr<TdmPrincipal> dataModule() const;

    // Adds a station; gives its Codigo.
    qint64 addStation(const QString& nome, const QString& estado = QStringLiteral("SP"));
    // Adds a movement row with the given columns (column -> value); gives its Codigo.
    qint64 addMovement(qint64 posto, int combustivel, const QDate& data, const QVariantMap& columns = {});

private:
    QTemporaryDir m_dir;
    sql::Database m_db;
};

} // namespace rzt::test
