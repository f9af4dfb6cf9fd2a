// Real Access files: two public sample databases, a Jet 3 and a Jet 4 file,
// read through mdbtools' library and copied table by table (--sem-verificar);
// the tables and row counts must be those mdbtools' own tools report, and
// values of each type arrive as the file holds them. Also the backup
// archive around such a file, and rzt-cli importa-mdb.

#include "core/Settings.h"
#include "importing/ArquivoAccess.h"
#include "importing/ImportaAccess.h"
#include "maintenance/archive/BackupFile.h"
#include "support/Cli.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rzt;
using importing::ErroImportacao;
using test::TestDatabase;

namespace {

// Import options with verification off, the --sem-verificar mode every import in this file uses.
const importing::OpcoesImportacao kSemVerificar{false};

// Two public sample databases, a Jet 3 and a Jet 4 file, kept in tests/fixtures/mdb.
QString amostra(const QString& arquivo)
{
    // A missing sample only records a failure; the path is still returned, so the test goes on and
    // fails where the file is used.
    const QString caminho = QStringLiteral(RZT_TESTS_DIR "/fixtures/mdb/") + arquivo;
    if (!QFileInfo::exists(caminho)) ADD_FAILURE() << "sample missing: " << caminho.toStdString();
    return caminho;
}

// Waits at most 60000 ms. A timeout or non-zero exit records a failure and yields an empty list;
// otherwise stdout is split into non-empty lines.
QStringList saidaDe(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " failed: " << p.errorString().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The SHA-256 of the contents plus the modification time in milliseconds, so both a changed byte
// and a rewrite that touched the time show up. An unreadable file yields an empty value.
QByteArray resumoDoArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) +
           QByteArray::number(QFileInfo(caminho).lastModified().toMSecsSinceEpoch());
}

// Imports into its own temporary folder on construction and opens the resulting database with the
// settings password. The folder is removed together with the object.
struct Importado
{
    QTemporaryDir pasta;
    importing::ResultadoImportacao resultado;
    sql::Database db;
    explicit Importado(const QString& arquivo)
    {
        resultado = importing::importaArquivo(arquivo, pasta.path(), kSemVerificar);
        db.open(resultado.banco, Settings::databasePassword());
    }
    QStringList rows(const QString& sql) { return TestDatabase::rows(db, sql); }
};

TEST(ArquivoAccess, TablesAndRowsAreThoseMdbtoolsReports)
{
    struct Caso
    {
        const char* arquivo;
        const char* formato;
    };
    for (const Caso c : {Caso{"nwind.mdb", "Jet 3"}, Caso{"DateTestDatabase.mdb", "Jet 4"}}) {
        SCOPED_TRACE(c.arquivo);
        const QString arquivo = amostra(c.arquivo);
        // A writable copy, to see that reading it changes nothing.
        QTemporaryDir copia;
        const QString leitura = copia.filePath(c.arquivo);
        ASSERT_TRUE(QFile::copy(arquivo, leitura));
        // The copy is made owner-writable, so the import could change it. The fingerprint
        // comparison then shows that it did not.
        QFile::setPermissions(leitura, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray antes = resumoDoArquivo(leitura);

        // "-1" makes mdb-tables print one table per line. It reads the untouched sample, not the
        // copy.
        const QStringList tabelas = saidaDe("mdb-tables", {"-1", arquivo});
        ASSERT_FALSE(tabelas.isEmpty());
        Importado i(leitura);
        EXPECT_EQ(i.resultado.formato, c.formato);
        QStringList importadas;
        for (const importing::TabelaImportada& t : i.resultado.tabelas) {
            importadas << t.nome;
            // mdb-count prints a single line with the count. That line is compared with both the
            // importer's figure and count(*) on the imported table.
            const QStringList conta = saidaDe("mdb-count", {arquivo, t.nome});
            ASSERT_EQ(conta.size(), 1);
            EXPECT_EQ(QString::number(t.linhas), conta[0]) << t.nome.toStdString();
            // names as they are, spaces and accents included, in brackets
            EXPECT_EQ(i.rows(QStringLiteral("SELECT count(*) FROM [%1]").arg(t.nome)), conta)
                << t.nome.toStdString();
        }
        // Same tables, in the same order, as mdb-tables lists them.
        EXPECT_EQ(importadas, tabelas);
        EXPECT_EQ(resumoDoArquivo(leitura), antes);
    }
}

TEST(ArquivoAccess, ValuesOfEachTypeArriveAsTheFileHoldsThem)
{
    struct Caso
    {
        const char* consulta;
        QStringList linhas;
    };
    // Each expected row joins its columns with '|', and an empty field reads NULL.
    const Caso jet3[] = {
        // long integer, text, date, currency
        {"SELECT OrderID, CustomerID, OrderDate, Freight, ShipAddress FROM [Umsätze] WHERE OrderID = 10248",
         {"10248|VINET|1994-08-04|32.38|59 rue de l'Abbaye"}},
        // 16-bit integer, currency, single-precision float, a composite key
        {"SELECT Quantity, UnitPrice, Discount FROM [Order Details] WHERE OrderID = 10251 AND ProductID = 22",
         {"6|16.8|0.05"}},
        // yes/no and the file's code page
        {"SELECT ProductName, UnitPrice, Discontinued FROM Products WHERE ProductID IN (1, 24) ORDER BY "
         "ProductID",
         {"Chai|18|0", "Guaraná Fantástica|4.5|1"}},
        // empty fields
        {"SELECT City, Region FROM Customers WHERE CustomerID IN ('ALFKI', 'ANATR') ORDER BY CustomerID",
         {"Berlin|NULL", "México D.F.|NULL"}},
        {"SELECT Description FROM Categories WHERE CategoryID = 1",
         {"Soft drinks, coffees, teas, beers, and ales"}},
        {"SELECT LastName, BirthDate FROM Employees WHERE EmployeeID = 1", {"Davolio|1948-12-08"}},
    };
    Importado nwind(amostra("nwind.mdb"));
    for (const Caso& c : jet3)
        EXPECT_EQ(nwind.rows(c.consulta), c.linhas) << c.consulta;
    // nwind yields exactly two warnings, and the first mentions Picture.
    ASSERT_EQ(nwind.resultado.avisos.size(), 2);
    EXPECT_TRUE(nwind.resultado.avisos[0].contains("Picture")) << nwind.resultado.avisos[0].toStdString();

    // Jet 4: dates before 1900 and far ahead, texts in UCS-2, a memo with a line break.
    Importado datas(amostra("DateTestDatabase.mdb"));
    // Date, time and date-time columns all read back as dates, four-digit years included, as in
    // 0632-01-01. Row 5's short text holds literal backslash sequences, while row 6's long text
    // holds a real CR LF.
    EXPECT_EQ(
        datas.rows("SELECT IDCol, DateTimeCol, DateCol, TimeCol, ShortTextCol FROM DateTest ORDER BY IDCol"),
        QStringList({"1|2021-12-02|2021-12-02|2021-12-02|Hello",
                     "2|9999-01-01|9999-01-01|9999-01-01|Year 1999",
                     "3|1898-01-01|1899-01-01|1900-01-01|Pre-1900 years",
                     "4|0632-01-01|0633-01-01|0634-01-01|Pre-1000 years",
                     "5|2021-12-02|2021-12-02|2021-12-02|Escaped new line \\r\\n in field",
                     "6|2021-12-02|2021-12-02|2021-12-02|No new line"}));
    EXPECT_EQ(datas.rows("SELECT LongTextCol FROM DateTest WHERE IDCol = 6"),
              QStringList{"New line\r\nin field"});

    // Renders each column as "name type width", with the type as its enum number. It dereferences
    // the schema result, so the table must exist.
    const auto colunas = [](sql::Database& db, const char* tabela) {
        QStringList out;
        const QList<sql::ColumnDef> definidas = *db.schema().columns(QString::fromUtf8(tabela));
        for (const sql::ColumnDef& c : definidas)
            out << QStringLiteral("%1 %2 %3").arg(c.name).arg(int(c.type)).arg(c.width);
        return out;
    };
    using T = sql::AccessType;
    const auto col = [](const char* nome, T tipo, int largura = 0) {
        return QStringLiteral("%1 %2 %3").arg(QLatin1String(nome)).arg(int(tipo)).arg(largura);
    };
    // Memo columns arrive as Text with width 65535; Jet 4 short text has width 255.
    EXPECT_EQ(colunas(datas.db, "DateTest"),
              QStringList({col("IDCol", T::Integer), col("DateTimeCol", T::DateTime),
                           col("DateCol", T::DateTime), col("TimeCol", T::DateTime),
                           col("LongTextCol", T::Text, 65535), col("ShortTextCol", T::Text, 255)}));
    EXPECT_EQ(colunas(nwind.db, "Categories"),
              QStringList({col("CategoryID", T::AutoNumber), col("CategoryName", T::Text, 15),
                           col("Description", T::Text, 65535)}));
}

// ---- the backup archive -------------------------------------------------------

TEST(ArquivoAccess, ABackupIsRestoredFirstAndItsAccessFileImported)
{
    QTemporaryDir trabalho;
    // Builds a backup: each (stored name, source) pair is copied into a named folder, then
    // TBackupFile writes RZT.bkp there, and its path is returned.
    const auto arquivo = [&](const QString& nome, const QList<QPair<QString, QString>>& conteudo) {
        const QString pasta = trabalho.filePath(nome);
        QDir().mkpath(pasta);
        QStringList arquivos;
        for (const auto& [guardado, origem] : conteudo) {
            const QString copia = QDir(pasta).filePath(guardado);
            EXPECT_TRUE(QFile::copy(origem, copia));
            arquivos << copia;
        }
        const QString bkp = QDir(pasta).filePath("RZT.bkp");
        TBackupFile escritor;
        EXPECT_TRUE(escritor.Backup(arquivos, bkp));
        return bkp;
    };
    TestDatabase nosso;
    // The test database is closed before its file is copied into a backup below.
    nosso.db().close();
    const QString texto = trabalho.filePath("leia-me.txt");
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("não é um arquivo do Access");
    }

    // The Windows program stores the database in lower case, beside other files.
    {
        // The database is found under the lower-case name "dados.mdb", beside an unrelated file.
        const QString bkp =
            arquivo("windows", {{"leia-me.txt", texto}, {"dados.mdb", amostra("DateTestDatabase.mdb")}});
        QTemporaryDir pasta;
        const auto r = importing::importaArquivo(bkp, pasta.path(), kSemVerificar);
        ASSERT_EQ(r.tabelas.size(), 1);
        EXPECT_EQ(r.tabelas[0].nome, "DateTest");
        EXPECT_EQ(r.tabelas[0].linhas, 6);
        EXPECT_EQ(r.formato, "Jet 4");
    }

    struct Recusa
    {
        const char* nome;
        QString arquivo;
        const char* erro;
    };
    // For each refused input, the given text must appear in the ErroImportacao message, and the
    // target folder must stay empty.
    const Recusa recusas[] = {
        {"no database in the backup", arquivo("sem-banco", {{"leia-me.txt", texto}}),
         "não contém o banco de dados"},
        {"this program's own backup", arquivo("nosso", {{"Dados.mdb", nosso.path()}}),
         "já é do RZT para Linux"},
        {"neither Access nor a backup", texto, "não é um banco de dados do Access nem um backup do RZT"},
        {"no such file", trabalho.filePath("nada.mdb"), "Arquivo não encontrado"},
    };
    for (const Recusa& c : recusas) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        try {
            importing::importaArquivo(c.arquivo, pasta.path(), kSemVerificar);
            ADD_FAILURE() << "imported";
        } catch (const ErroImportacao& e) {
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(c.erro))) << e.what();
        }
        EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    }
}

// ---- rzt-cli --------------------------------------------------------------------

TEST(ImportaMdbCli, PrintsTheRowsOfEachTableOrWhyNothingWasWritten)
{
    QTemporaryDir raiz;
    const QString pasta = raiz.filePath("novo");

    // Without --sem-verificar, nwind is refused with exit code 1, and the target folder is never
    // created.
    const test::CliResult recusado = test::runCli({"importa-mdb", amostra("nwind.mdb"), pasta});
    EXPECT_EQ(recusado.code, 1);
    EXPECT_TRUE(recusado.err.contains("não é um banco de dados do RZT para Windows"))
        << recusado.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pasta));

    const test::CliResult copiado =
        test::runCli({"importa-mdb", "--sem-verificar", amostra("nwind.mdb"), pasta});
    EXPECT_EQ(copiado.code, 0) << copiado.err.toStdString();
    // Counts use '.' as the thousands separator: 2.155 rows in Order Details, and 4.032 across 9
    // tables.
    EXPECT_TRUE(copiado.out.contains("  Order Details: 2.155 linha(s)\n")) << copiado.out.toStdString();
    EXPECT_TRUE(copiado.out.contains("9 tabela(s), 4.032 linha(s)\n")) << copiado.out.toStdString();
    EXPECT_TRUE(copiado.err.contains("Aviso: Campo Photo da tabela Employees")) << copiado.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(pasta).filePath("Dados.mdb")));

    const test::CliResult deNovo =
        test::runCli({"importa-mdb", "--sem-verificar", amostra("nwind.mdb"), pasta});
    // A second run into a folder that already holds Dados.mdb is refused with exit code 1.
    EXPECT_EQ(deNovo.code, 1);
    EXPECT_TRUE(deNovo.err.contains("Já existe um banco de dados")) << deNovo.err.toStdString();

    // Leaving out the target folder gives exit code 2.
    EXPECT_EQ(test::runCli({"importa-mdb", amostra("nwind.mdb")}).code, 2);
}

} // namespace
