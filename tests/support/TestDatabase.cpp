/*
 * Creates a fresh database in a temporary folder and fills it, as Content asks, with the program's
 * current schema and seed statements. Helpers insert stations and movement rows with bound values
 * and read query results back as text. dataModule opens the program's TdmPrincipal on the same
 * folder and installs it, so code under test reaches this database.
 */
#include "support/TestDatabase.h"

#include "data/BancoEmBranco.h"
#include "core/Settings.h"
#include "sql/Dataset.h"

namespace rzt::test {

std::string failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const sql::DatabaseError& e) {
        return e.what();
    }
    return "(no error)";
}

TestDatabase::TestDatabase(Content content)
{
    m_db.create(path(), password());
    // Empty stops once the file exists; Schema runs the table statements only; SchemaAndSeeds also
    // runs the seeds, after the tables they fill.
    if (content == Content::Empty) return;
    for (const QString& s : schemaStatements())
        m_db.execute(s);
    if (content == Content::SchemaAndSeeds)
        for (const QString& s : seedStatements())
            m_db.execute(s);
}

QString TestDatabase::path() const
{
    return m_dir.filePath(QStringLiteral("Dados.mdb"));
}

QString TestDatabase::password() const
{
    return Settings::defaultDatabasePassword();
}

QStringList TestDatabase::schemaStatements() { return estruturaAtual(); }

QStringList TestDatabase::seedStatements() { return registrosIniciais(); }

QStringList TestDatabase::rows(sql::Database& db, const QString& accessSql, const QVariantMap& params)
{
    sql::Dataset ds(db);
    ds.setSql(accessSql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
    QStringList out;
    // Fields keep the order of the query's select list, so tests can compare rows as fixed
    // strings.
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList values;
        for (int i = 0; i < ds.fieldCount(); ++i)
            values << sql::plainText(ds.field(i).value());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

std::unique_ptr<TdmPrincipal> TestDatabase::dataModule() const
{
    auto dm = std::make_unique<TdmPrincipal>();
    // CaminhoBanco is set before abreBanco runs, so the module opens this test's folder.
    dm->CaminhoBanco = folder();
    dm->abreBanco();
    setDmPrincipal(dm.get());
    return dm;
}

qint64 TestDatabase::addStation(const QString& nome, const QString& estado)
{
    m_db.execute(QStringLiteral("INSERT INTO RZT (Nome, Estado) VALUES (:Nome, :Estado)"),
                 {{QStringLiteral("Nome"), nome}, {QStringLiteral("Estado"), estado}});
    // lastInsertId is read right after the INSERT on the same connection, which yields the new
    // row's Codigo.
    return m_db.lastInsertId();
}

qint64 TestDatabase::addMovement(qint64 posto, int combustivel, const QDate& data, const QVariantMap& columns)
{
    QStringList names{QStringLiteral("Posto"), QStringLiteral("Combustivel"), QStringLiteral("Data")};
    QStringList params{QStringLiteral(":Posto"), QStringLiteral(":Combustivel"), QStringLiteral(":Data")};
    QVariantMap values{{QStringLiteral("Posto"), posto},
                       {QStringLiteral("Combustivel"), combustivel},
                       {QStringLiteral("Data"), data}};
    // Column names go into the SQL text as given and only the values are bound: {"TQ1", 1} adds
    // TQ1 to the column list, :TQ1 to VALUES and binds 1.
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        names << it.key();
        params << QLatin1Char(':') + it.key();
        values.insert(it.key(), it.value());
    }
    m_db.execute(QStringLiteral("INSERT INTO Dados (%1) VALUES (%2)")
                     .arg(names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
                 values);
    return m_db.lastInsertId();
}

} // namespace rzt::test
