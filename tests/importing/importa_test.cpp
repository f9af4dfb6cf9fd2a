// The import's own part: how Access tables become tables of ours, the
// program's old layouts carried by the ladder, and what is refused. The
// tables come from the tests (FonteNaMemoria); the Access files themselves
// are read in arquivo_access_test.cpp.

#include "FonteNaMemoria.h"

#include "core/Currency.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "data/Atualizacao.h"
#include "data/DataModule.h"
#include "importing/ImportaAccess.h"
#include "support/BancoAntigo.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rzt;
using importing::ErroImportacao;
using importing::LinhaAccess;
using importing::OpcoesImportacao;
using test::FonteNaMemoria;
using test::TestDatabase;

namespace {

// Options built with false as their first field. The tests of arbitrary tables pass these. The
// cases given default options ({}) are the ones refused for lacking the program's tables Dados and
// Produtos.
const OpcoesImportacao kSemVerificar{false};

// The database file the import writes inside a folder. The refusal test also plants a file under
// this same name.
QString banco(const QString& pasta)
{
    return QDir(pasta).filePath(QStringLiteral("Dados.mdb"));
}

// Opens the imported database with the program's password as soon as it is built; the result of
// open is not checked here. rows runs Access-dialect queries through TestDatabase::rows.
struct Aberto
{
    sql::Database db;
    explicit Aberto(const QString& pasta) { db.open(banco(pasta), Settings::databasePassword()); }
    QStringList rows(const QString& sql) { return TestDatabase::rows(db, sql); }
};

// What the table's rows hold in the file, with their storage classes.
QStringList linhasGuardadas(sql::Database& db, const QString& tabela)
{
    QStringList out;
    // Keeps only the dump lines that begin with the table name and a colon, and drops that prefix.
    // For example, "Tipos de Campo:i:7|..." becomes "i:7|...".
    for (const QString& l : test::dumpDatabase(db))
        if (l.startsWith(tabela + QLatin1Char(':'))) out << l.mid(tabela.size() + 1);
    return out;
}

QStringList conteudo(const QString& pasta)
{
    // Every entry, hidden ones included, sorted by name and without . and ... A failed import must
    // leave this list empty (or holding only the planted file), so stray leftovers would show up
    // here.
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// ---- how each Access type is kept --------------------------------------------

TEST(Importacao, EachAccessTypeIsKeptAsTheDatabaseDocumentsIt)
{
    FonteNaMemoria f;
    // One column per Access type. Row 7 holds edge values: Byte 255, Short -32768 and the largest
    // Long. Row 9 leaves every field empty except the empty text and a false Yes/No.
    f.tabela("Tipos de Campo",
             "Codigo Counter PRIMARY KEY, Texto VarChar(20), Fixo Char(3), Memo Memo, SimNao Logical, "
             "Pequeno Byte, Curto Short, Longo Long, Moeda Currency, Simples Single, Duplo Double, "
             "Decimal Decimal, Quando DateTime, Dia DateTime, Guia GUID, Foto OLEObject",
             {{qint64(7), "Ação Ç", "AB", QString(300, u'm'), true, qint64(255), qint64(-32768),
               qint64(2147483647), QVariant::fromValue(Currency::fromRaw(12345678)), 0.05, 1.0 / 3.0, 12.34,
               QDateTime(QDate(2001, 3, 1), QTime(13, 45, 10)), QDate(1899, 12, 29),
               "{8C1C9F22-0000-4A49-9E57-3F21D6C9A0B1}", QVariant()},
              {qint64(9), "", QVariant(), QVariant(), false, QVariant(), QVariant(), QVariant(), QVariant(),
               QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
    QTemporaryDir pasta;
    // Runs with the check for the program's tables turned off, because these tables are not the
    // program's.
    const auto r = importing::importa(f, pasta.path(), kSemVerificar);

    // Exactly one warning, and it names Foto, the OLEObject column. Foto is absent from esperadas
    // and from the stored rows (15 fields, not 16), so that column is dropped rather than copied.
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_TRUE(r.avisos[0].contains("Foto")) << r.avisos[0].toStdString();
    Aberto novo(pasta.path());
    using sql::AccessType;
    // Memo becomes Text of 65535. Short and Long both become Integer, and Single, Double and
    // Decimal all become Double. A GUID becomes Text of 38, the length of a braced GUID such as
    // the one in row 7.
    const QList<sql::ColumnDef> esperadas = {
        {"Codigo", AccessType::AutoNumber, 0, false, true},
        {"Texto", AccessType::Text, 20},
        {"Fixo", AccessType::FixedText, 3},
        {"Memo", AccessType::Text, 65535},
        {"SimNao", AccessType::Boolean},
        {"Pequeno", AccessType::Byte},
        {"Curto", AccessType::Integer},
        {"Longo", AccessType::Integer},
        {"Moeda", AccessType::Currency},
        {"Simples", AccessType::Double},
        {"Duplo", AccessType::Double},
        {"Decimal", AccessType::Double},
        {"Quando", AccessType::DateTime},
        {"Dia", AccessType::DateTime},
        {"Guia", AccessType::Text, 38},
    };
    // Compares the whole column list, so a column that changed type, size or flags, or one that
    // should have been dropped, fails here.
    EXPECT_EQ(*novo.db.schema().columns("Tipos de Campo"), esperadas);
    // An empty text stays apart from an empty field; a Yes/No is never empty.
    EXPECT_EQ(linhasGuardadas(novo.db, "Tipos de Campo"),
              QStringList({"i:7|t:Ação Ç|t:AB|t:" + QString(300, u'm') +
                               "|i:1|i:255|i:-32768|i:2147483647|r:1234.5678|r:0.050000000000000003|r:0."
                               "33333333333333331|r:12.34|"
                               "t:2001-03-01 13:45:10|t:1899-12-29|t:{8C1C9F22-0000-4A49-9E57-3F21D6C9A0B1}",
                           "i:9|t:|NULL|NULL|i:0|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"}));
    // The counter goes on after the highest number copied.
    novo.db.execute("INSERT INTO [Tipos de Campo] (Texto) VALUES ('novo')");
    // The new row takes 10, which is the highest copied Codigo (9) plus one, not the row count
    // plus one.
    EXPECT_EQ(novo.rows("SELECT Codigo FROM [Tipos de Campo] WHERE Texto = 'novo'"), QStringList{"10"});
    // The report counts one table with both rows. versaoDepois stays empty for these tables that
    // are not the program's.
    EXPECT_EQ(r.tabelas.size(), 1);
    EXPECT_EQ(r.tabelas[0].linhas, 2);
    EXPECT_TRUE(r.versaoDepois.isEmpty());
}

TEST(Importacao, TheKeyOfEachTableIsKept)
{
    struct Caso
    {
        const char* nome;
        const char* ddl;
        QStringList chave;
        sql::AccessType tipoDoId;
    };
    // A counter with no key still becomes the key and stays AutoNumber. A counter beside another
    // key loses both, turning into a plain Integer while Nome is the key. A key of two columns
    // keeps both, in column order.
    const Caso casos[] = {
        {"a counter that is the key",
         "Id Counter PRIMARY KEY, Nome VarChar(10)",
         {"Id"},
         sql::AccessType::AutoNumber},
        {"a counter without a key", "Id Counter, Nome VarChar(10)", {"Id"}, sql::AccessType::AutoNumber},
        {"a counter beside another key",
         "Id Counter, Nome VarChar(10) PRIMARY KEY",
         {"Nome"},
         sql::AccessType::Integer},
        {"a key of two columns",
         "Id Long PRIMARY KEY, Nome VarChar(10) PRIMARY KEY",
         {"Id", "Nome"},
         sql::AccessType::Integer},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FonteNaMemoria f;
        // Each row fills only Id and Nome, the first two columns of every DDL.
        f.tabela("T", c.ddl, {{qint64(3), "três"}, {qint64(5), "cinco"}});
        QTemporaryDir pasta;
        importing::importa(f, pasta.path(), kSemVerificar);
        Aberto novo(pasta.path());
        const QList<sql::ColumnDef> colunas = *novo.db.schema().columns("T");
        QStringList chave;
        // Collects the key columns in the order the schema lists them, which is what c.chave is
        // compared against.
        for (const sql::ColumnDef& col : colunas)
            if (col.primaryKey) chave << col.name;
        EXPECT_EQ(chave, c.chave);
        // Column 0 is Id in every case, so this checks the type the counter or Long ended up with.
        EXPECT_EQ(colunas.at(0).type, c.tipoDoId);
        EXPECT_EQ(novo.rows("SELECT Id, Nome FROM T ORDER BY Id"), QStringList({"3|três", "5|cinco"}));
    }
}

// ---- the Windows version's own database ----------------------------------------

// Each old layout, read as Access holds it, arrives as the upgrade carries
// the same file: structure, rows and version.
TEST(Importacao, TheProgramsTablesArriveAsTheLadderCarriesThem)
{
    using test::Epoca;
    struct Caso
    {
        const char* nome;
        std::function<void(TestDatabase&)> prepara;
        QString versao;
    };
    // The two epochs before the version table expect an empty versaoAntes. The "current" case is
    // built from the schema and seed statements plus one station with one movement, on a leap day.
    const Caso casos[] = {
        {"before the version table", [](TestDatabase& t) { test::criaBancoAntigo(t.db(), Epoca::Original); },
         ""},
        {"biodiesel", [](TestDatabase& t) { test::criaBancoAntigo(t.db(), Epoca::Biodiesel); }, ""},
        {"6.8.0.0", [](TestDatabase& t) { test::criaBancoAntigo(t.db(), Epoca::V680); }, "6.8.0.0"},
        {"7.5.2.0", [](TestDatabase& t) { test::criaBancoAntigo(t.db(), Epoca::V752); }, "7.5.2.0"},
        {"current",
         [](TestDatabase& t) {
             for (const QString& s : TestDatabase::schemaStatements() + TestDatabase::seedStatements())
                 t.db().execute(s);
             const qint64 posto = t.addStation("Posto Único", "GO");
             t.addMovement(posto, 3, QDate(2020, 2, 29),
                           {{"Preco_A", 4.1234}, {"Tanque_A1", 1000.5}, {"Observacoes", "Conferido"}});
         },
         "7.8.3.0"},
    };
    const QStringList consultas = {"SELECT * FROM RZT ORDER BY Codigo",
                                   "SELECT * FROM Dados ORDER BY Codigo",
                                   "SELECT * FROM Produtos ORDER BY Codigo",
                                   "SELECT * FROM Tipos ORDER BY Tipo_ID",
                                   "SELECT * FROM ConfigImp",
                                   "SELECT * FROM Versao"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RecordingMessageSink messages;
        ScopedMessageSink sinkGuard{&messages};
        TestDatabase antigo{TestDatabase::Content::Empty};
        c.prepara(antigo);
        // The source is a snapshot taken before AtualizaEstrutura. The source therefore holds the
        // old layout, while antigo is upgraded in place and becomes the expected result. Swapping
        // these two lines would compare upgraded data with itself.
        FonteNaMemoria f = FonteNaMemoria::de(antigo.db());
        AtualizaEstrutura(antigo.db());

        QTemporaryDir pasta;
        // Default options, so the program-table checks and the upgrade both run.
        const auto r = importing::importa(f, pasta.path());
        EXPECT_EQ(r.versaoAntes, c.versao);
        EXPECT_EQ(r.versaoDepois, "7.8.3.0");
        EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join('\n').toStdString();
        Aberto novo(pasta.path());
        // The same structure, then the same rows for each of the program's tables, including
        // Versao.
        EXPECT_EQ(test::estruturaDasTabelas(novo.db), test::estruturaDasTabelas(antigo.db()));
        for (const QString& q : consultas)
            EXPECT_EQ(novo.rows(q), antigo.rows(q)) << q.toStdString();
        // the indexes the program's start makes
        EXPECT_EQ(
            novo.rows("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'Dados_%'"),
            QStringList{"2"});
        // The import asks the user nothing, whatever the starting layout.
        EXPECT_TRUE(messages.requests().isEmpty());
    }
}

// ---- what is refused ----------------------------------------------------------------

TEST(Importacao, ARefusedOrFailedImportWritesNothing)
{
    // bancoExistente plants a file under Dados.mdb before the import runs. parar makes the
    // progress callback return false.
    struct Caso
    {
        const char* nome;
        std::function<FonteNaMemoria()> fonte;
        OpcoesImportacao opcoes;
        const char* erro; // part of the message
        bool bancoExistente = false;
        bool parar = false;
    };
    const auto doRzt = [](std::function<void(sql::Database&)> ajuste) {
        return [ajuste] {
            TestDatabase t{TestDatabase::Content::Empty};
            test::criaBancoAntigo(t.db(), test::Epoca::V752);
            ajuste(t.db());
            return FonteNaMemoria::de(t.db());
        };
    };
    // Some failures are found before writing (wrong tables, existing file, newer version). Others
    // are found while copying or upgrading: a stop request, a duplicate column, an over-long text.
    // Every case must leave the folder as it was.
    const Caso casos[] = {
        {"another program's file",
         [] {
             FonteNaMemoria f;
             f.tabela("RZT", "Codigo Counter PRIMARY KEY");
             f.tabela("Clientes", "Codigo Counter PRIMARY KEY");
             return f;
         },
         {},
         "não tem a(s) tabela(s) Dados, Produtos"},
        {"a database already in the folder",
         doRzt([](sql::Database&) {}),
         {},
         "Já existe um banco de dados",
         true},
        {"stopped by the user", doRzt([](sql::Database&) {}), {}, "Importação interrompida", false, true},
        {"an upgrade that fails",
         [] {
             TestDatabase t{TestDatabase::Content::Empty};
             test::criaBancoAntigo(t.db(), test::Epoca::Original);
             // The ladder later adds Observacoes itself. This pre-added column makes that step
             // fail with a duplicate-column error.
             t.db().execute("ALTER TABLE Dados ADD Observacoes VarChar(255)");
             return FonteNaMemoria::de(t.db());
         },
         {},
         "duplicate column name: Observacoes"},
        {"a newer program's file",
         doRzt([](sql::Database& d) { d.execute("UPDATE Versao SET Versao = '9.0.0.0'"); }),
         {},
         "versão mais nova do RZT (9.0.0.0)"},
        {"a text longer than its column",
         [] {
             FonteNaMemoria f;
             // "SPX" has three characters, but the column holds two; the message names the table,
             // row 2 and the column.
             f.tabela("T", "Uf VarChar(2)", {{"SP"}, {"SPX"}});
             return f;
         },
         kSemVerificar, "tabela T: linha 2: O campo Uf aceita no máximo 2 caracteres."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RecordingMessageSink messages;
        ScopedMessageSink sinkGuard{&messages};
        FonteNaMemoria f = c.fonte();
        QTemporaryDir raiz;
        // The target is a subfolder that does not exist yet, unless a case plants the existing
        // database in it.
        const QString pasta = QDir(raiz.path()).filePath("novo");
        if (c.bancoExistente) {
            QDir().mkpath(pasta);
            QFile existente(banco(pasta));
            ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
            existente.write("o banco de sempre");
        }
        int chamadas = 0;
        // Counts the calls. Returning false asks the import to stop.
        const importing::AoProgredir progresso = [&](const importing::Progresso&) {
            ++chamadas;
            return !c.parar;
        };
        try {
            importing::importa(f, pasta, c.opcoes, progresso);
            // Reached only if importa did not throw.
            ADD_FAILURE() << "imported";
        } catch (const ErroImportacao& e) {
            // Matches on part of texto(), so the rest of the message may carry details.
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(c.erro))) << e.what();
        }
        if (c.bancoExistente) {
            // The planted file is still alone in the folder, and its bytes are unchanged.
            EXPECT_EQ(conteudo(pasta), QStringList{"Dados.mdb"});
            QFile existente(banco(pasta));
            ASSERT_TRUE(existente.open(QIODevice::ReadOnly));
            EXPECT_EQ(existente.readAll(), "o banco de sempre");
        } else {
            EXPECT_FALSE(QFile::exists(banco(pasta)));
            EXPECT_TRUE(conteudo(pasta).isEmpty()) << conteudo(pasta).join(' ').toStdString();
        }
        if (c.parar) {
            // The stop takes effect at the first progress call; no further call is made.
            EXPECT_EQ(chamadas, 1);
        }
    }
}

} // namespace
