// rzt-cli atualiza-banco, run as the user runs it.

#include "support/BancoAntigo.h"
#include "support/Cli.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>

using rzt::test::Epoca;
using rzt::test::TestDatabase;

namespace {

// Runs the program's database upgrade on a folder and returns its exit code and both output
// streams.
rzt::test::CliResult atualizaBanco(const QString& pasta) { return rzt::test::runCli({"atualiza-banco", pasta}); }

// What the program prints as the version of a file that has no Versao table.
const QString kSemVersao = "nenhuma (banco anterior à tabela Versao)";

// Column names are compared ignoring case, and a table the schema cannot describe counts as
// lacking the column.
bool temColuna(rzt::sql::Database& db, const QString& tabela, const QString& coluna)
{
    const auto colunas = db.schema().columns(tabela);
    return colunas && std::any_of(colunas->begin(), colunas->end(), [&](const rzt::sql::ColumnDef& c) {
               return c.name.compare(coluna, Qt::CaseInsensitive) == 0;
           });
}

TEST(AtualizaBanco, CarriesAnOldFileToTheCurrentVersionAndCreatesTheIndexes)
{
    TestDatabase t{TestDatabase::Content::Empty};
    rzt::test::criaBancoAntigo(t.db(), Epoca::Original);
    // Closes the test's connection before the program opens the same file.
    t.db().close();

    rzt::test::CliResult r = atualizaBanco(t.folder());
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Versão antes: " + kSemVersao + "\nVersão depois: 7.8.3.0\n");
    EXPECT_EQ(r.err, "");

    // A second run finds the current version and changes nothing, so the command can be repeated.
    r = atualizaBanco(t.folder());
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Versão antes: 7.8.3.0\nVersão depois: 7.8.3.0\n");

    t.db().open(t.path(), t.password());
    TestDatabase branco;
    // The upgraded tables must match those of a newly made blank database, and Dados must carry
    // two indexes.
    EXPECT_EQ(rzt::test::estruturaDasTabelas(t.db()), rzt::test::estruturaDasTabelas(branco.db()));
    EXPECT_EQ(t.db()
                  .scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Dados'")
                  .toInt(),
              2);
}

TEST(AtualizaBanco, AFailureEndsWithItsMessageOnStandardErrorAndACodeOtherThanZero)
{
    struct Caso
    {
        const char* nome;
        Epoca epoca;
        const char* ajuste;
        QString erro;
        QString saida;
    };
    // The three failures are an ajuste that breaks a halting step, one that breaks an ordinary
    // step with the database's own message, and a version from a newer program. In that last case
    // the run stops after printing only the version before.
    const Caso casos[] = {
        {"halting step", Epoca::Original, "CREATE TABLE ConfigImp (MargemDir Byte)",
         "Erro: Erro na reformulação do Banco de Dados\n",
         "Versão antes: " + kSemVersao + "\nVersão depois: " + kSemVersao + "\n"},
        {"other step", Epoca::Original, "ALTER TABLE Dados ADD Observacoes VarChar(255)",
         "Erro durante a atualização do banco de dados: duplicate column name: Observacoes\n",
         "Versão antes: " + kSemVersao + "\nVersão depois: " + kSemVersao + "\n"},
        {"written by a newer program", Epoca::V680, "UPDATE Versao SET Versao = '7.9.6.0'",
         "Conflito entre versões! Atualize o sistema para a versão 7.9.6.0!\n", "Versão antes: 7.9.6.0\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TestDatabase t{TestDatabase::Content::Empty};
        rzt::test::criaBancoAntigo(t.db(), c.epoca);
        t.db().execute(c.ajuste);
        t.db().close();

        const rzt::test::CliResult r = atualizaBanco(t.folder());
        EXPECT_NE(r.code, 0);
        EXPECT_EQ(r.err, c.erro);
        EXPECT_EQ(r.out, c.saida);

        // Reopens the file to see what the failed run left behind.
        t.db().open(t.path(), t.password());
        // the upgrade is one transaction: the steps before the failing one are undone too
        if (c.epoca == Epoca::Original) {
            EXPECT_FALSE(temColuna(t.db(), "RZT", "Contabilista"));
            EXPECT_TRUE(temColuna(t.db(), "RZT", "Ditribuidora"));
            EXPECT_FALSE(temColuna(t.db(), "RZT", "DistGas"));
        } else {
            EXPECT_FALSE(temColuna(t.db(), "Versao", "DataSite"));
        }
    }
}

} // namespace
