/*
 * Builds a blank database file. The CREATE TABLE and seed INSERT statements are generated as text,
 * then run in one transaction on a new file under a temporary name, which is renamed into place
 * only after the connection closes. The RZT column list grows with the fuel catalogue, two columns
 * per fuel, while Dados repeats numbered column series. Any failure while building removes the
 * temporary file and rethrows, so the target name appears only for a database whose statements all
 * ran and committed.
 */
#include "data/BancoEmBranco.h"

#include "data/Combustiveis.h"
#include "core/Settings.h"
#include "sql/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rzt {

namespace {

// Joins column definitions with ", " so the result fits between the parentheses of CREATE TABLE.
QString columns(const QStringList& defs) { return defs.join(QStringLiteral(", ")); }

QStringList rztColumns()
{
    QStringList c = {"Codigo Counter PRIMARY KEY", "Nome VarChar(50)", "Fantasia VarChar(50)",
                     "Endereco VarChar(40)", "Numero VarChar(5)", "Complemento VarChar(20)",
                     "Bairro VarChar(30)", "Cidade VarChar(25)", "Estado VarChar(2)", "Cep VarChar(10)",
                     "Telefone VarChar(15)", "Fax VarChar(15)", "Email VarChar(60)", "IBGE VarChar(8)",
                     "CGC VarChar(18)", "IE VarChar(18)", "IM VarChar(10)", "Junta VarChar(25)",
                     "Contribuinte VarChar(50)", "Contabilista VarChar(50)", "CPF VarChar(14)",
                     "CRC VarChar(15)", "PerfilFiscal Char(1)", "Capacidade VarChar(10)"};
    // After the 24 fixed columns come all capacity columns in grid order, then all distributor
    // columns in the same order: 24 + 16 + 16 = 56 columns. Code 1 adds "Gas VarChar(10)" and
    // later "DistGas VarChar(40)".
    const auto fuels = CombustiveisNaOrdem(kOrdemGradePostos);
    for (const Combustivel* f : fuels)
        c << f->capacidade + QStringLiteral(" VarChar(10)");
    for (const Combustivel* f : fuels)
        c << f->distribuidora + QStringLiteral(" VarChar(40)");
    return c;
}

QStringList dadosColumns()
{
    QStringList c = {"Codigo Counter PRIMARY KEY", "Posto Integer", "Combustivel Integer", "Data Date",
                     "Preco_A Currency", "Preco_B Currency"};
    // Appends prefix1 to prefixN with the given type; series("TQ", 6, "Double") adds "TQ1 Double"
    // through "TQ6 Double".
    const auto series = [&c](const char* prefix, int count, const char* type) {
        for (int i = 1; i <= count; ++i)
            c << QStringLiteral("%1%2 %3").arg(QLatin1String(prefix)).arg(i).arg(QLatin1String(type));
    };
    series("TQ", 6, "Double");
    series("Tanque_A", 6, "Double");
    series("Tanque_F", 6, "Double");
    series("Tanque_P", 6, "Double");
    series("NF", 4, "VarChar(50)");
    series("DescNF", 4, "VarChar(50)");
    series("Vol_Rec", 4, "Double");
    series("Tanq_Rec", 4, "Double");
    // Each of these six prefixes gets nine numbered columns, e.g. Vendas_TQ1 to Vendas_TQ9.
    for (const char* nozzle : {"Vendas_TQ", "Vendas_BQ", "Vendas_Pr", "Abertura", "Fechamento", "Afericoes"})
        series(nozzle, 9, "Double");
    c << "Estoque_Fech Double" << "Valor_Acumulado Double" << "Observacoes VarChar(255)";
    return c;
}

// Builds an SQL text literal by doubling embedded quotes: d'agua becomes 'd''agua'.
QString quoted(const QString& s) { return QLatin1Char('\'') + QString(s).replace('\'', "''") + QLatin1Char('\''); }

} // namespace

// criaBancoEmBranco runs these before registrosIniciais, so every table exists before rows are
// inserted into it.
QStringList estruturaAtual()
{
    return {
        QStringLiteral("CREATE TABLE RZT (%1)").arg(columns(rztColumns())),
        QStringLiteral("CREATE TABLE Dados (%1)").arg(columns(dadosColumns())),
        QStringLiteral("CREATE TABLE Produtos (Codigo Counter PRIMARY KEY, Descricao VarChar(45), "
                       "DescrAntiga VarChar(45), DescrGO VarChar(100), NCM VarChar(10), CombustivelID VarChar(9))"),
        QStringLiteral("CREATE TABLE Tipos (Tipo_ID Integer PRIMARY KEY, Descricao VarChar(15))"),
        QStringLiteral("CREATE TABLE ConfigImp (MargemDir Byte, MargemEsq Byte, ImpPrecoComb Logical, "
                       "ImpVendasPrecoComb Logical)"),
        QStringLiteral("CREATE TABLE Versao (Versao VarChar(10), DataSite Date)"),
    };
}

QStringList registrosIniciais()
{
    QStringList out;
    // One Produtos row per catalogue entry, with Codigo given explicitly so each row's code equals
    // the fuel code rather than a Counter value; texts go through quoted, the code stays a bare
    // number.
    for (const Combustivel& f : Combustiveis())
        out << QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, DescrAntiga, DescrGO, NCM, CombustivelID) "
                              "VALUES (%1, %2, %3, %4, %5, %6)")
                   .arg(f.codigo)
                   .arg(quoted(f.descricao), quoted(f.descrAntiga), quoted(f.descrGO), quoted(f.ncm),
                        quoted(f.combustivelId));
    out << QStringLiteral("INSERT INTO Tipos (Tipo_ID, Descricao) VALUES (0, '')")
        << QStringLiteral("INSERT INTO Tipos (Tipo_ID, Descricao) VALUES (1, 'VISTA')")
        << QStringLiteral("INSERT INTO Tipos (Tipo_ID, Descricao) VALUES (2, 'PRAZO')")
        << QStringLiteral("INSERT INTO ConfigImp (MargemDir, MargemEsq, ImpPrecoComb, ImpVendasPrecoComb) "
                          "VALUES (5, 15, False, False)")
        << QStringLiteral("INSERT INTO Versao (Versao, DataSite) VALUES ('7.8.3.0', NULL)");
    return out;
}

void criaBancoEmBranco(const QString& pasta)
{
    const QString target = QDir(pasta).filePath(QStringLiteral("Dados.mdb"));
    // Checked before anything is created, so an existing Dados.mdb and its folder are left
    // untouched.
    if (QFileInfo::exists(target))
        throw sql::DatabaseError(QStringLiteral("Já existe um banco de dados em %1; ele não foi alterado.").arg(target));
    // mkpath is tried only when pasta is not already a directory, and it also creates missing
    // parent folders.
    if (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta))
        throw sql::DatabaseError(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));

    const QString temp = target + QStringLiteral(".novo");
    // Removes a .novo left by an earlier failed run, so create starts from no file.
    QFile::remove(temp);
    try {
        sql::Database db;
        db.create(temp, Settings::databasePassword());
        // All statements run in this transaction, which is committed only after the last one
        // succeeds.
        sql::TransactionGuard tx(db);
        for (const QString& statement : estruturaAtual() + registrosIniciais())
            db.execute(statement);
        tx.commit();
        // Closed before the rename so the connection no longer holds the file being moved.
        db.close();
    } catch (...) {
        // Any exception, database or not, removes the partial file and propagates unchanged.
        QFile::remove(temp);
        throw;
    }
    // QFile::rename does not overwrite, so a Dados.mdb that appeared meanwhile makes this fail;
    // the temporary file is deleted and the target path is reported.
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        throw sql::DatabaseError(QStringLiteral("Não foi possível gravar %1.").arg(target));
    }
}

} // namespace rzt
