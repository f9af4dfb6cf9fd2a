// rzt-cli reprocessa, run as the user runs it.

#include "BancoReprocesso.h"

#include "sql/Database.h"
#include "support/Cli.h"

#include <QFile>
#include <QProcess>
#include <sqlite3.h>

using namespace rzt;
using rzt::test::BancoReprocesso;
using rzt::test::comTanques;

namespace {

// Start of every period in these tests, 1 March 2024.
const QDate d1(2024, 3, 1);

// Row n holds 1000 in tank 1 and readings of 100n + 0.5 to 100n + 10.5, 10 litres at cash price 2.
// Valor_Acumulado is -1, so a rewrite by the run shows.
QVariantMap dia(int n)
{
    return comTanques({{"Tanque_A1", 1000},
                       {"Vendas_TQ1", 1},
                       {"Vendas_BQ1", 1},
                       {"Vendas_Pr1", 1},
                       {"Preco_A", 2},
                       {"Abertura1", 100 * n + 0.5},
                       {"Fechamento1", 100 * n + 10.5},
                       {"Valor_Acumulado", -1}});
}

class Cli : public BancoReprocesso
{
protected:
    // The fixture's connection is closed while the command runs and reopened afterwards. The tool
    // then has the file alone, and the test reads what it wrote.
    test::CliResult cli(const QStringList& args)
    {
        banco.db().close();
        const test::CliResult r = test::runCli(QStringList{"reprocessa"} + args);
        banco.db().open(banco.path(), banco.password());
        return r;
    }
    // Arguments for a run over fuels 2 and 1 from 1 March, with no end date.
    QStringList periodo(const char* tipo) const
    {
        return {tipo,  banco.folder(), "--posto",   QString::number(posto), "--combustiveis",
                "2,1", "--de",         "01/03/2024"};
    }
};

} // namespace

TEST_F(Cli, ArgumentosErradosMostramOUso)
{
    const QString pasta = banco.folder();
    // Each list must exit with code 2 and print usage. The cases cover a missing folder, an
    // unknown kind, a non-numeric or missing station, a bad fuel list, an impossible date,
    // --zera-perdas on vendas, --de on acumulado, month 13, and options given to decimais.
    const QList<QStringList> errados = {
        {},
        {"saldos"},
        {"estoques", pasta},
        {"saldos", pasta, "--posto", "um"},
        {"saldos", pasta, "--posto"},
        {"vendas", pasta, "--combustiveis", "1,x"},
        {"saldos", pasta, "--de", "31/02/2024"},
        {"vendas", pasta, "--zera-perdas"},
        {"acumulado", pasta, "--de", "01/03/2024"},
        {"acumulado", pasta, "--mes", "13/2024"},
        {"decimais", pasta, "--posto", "1"},
    };
    for (const QStringList& args : errados) {
        const test::CliResult r = cli(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("Uso: rzt-cli reprocessa")) << r.err.toStdString();
    }
}

TEST_F(Cli, ReprocessaEMostraAsMensagensDaJanela)
{
    const qint64 primeiro = linha(1, d1, dia(0));
    const qint64 segundo = linha(1, d1.addDays(1), dia(1));

    // The closing message box is printed to stderr as "title: text". stdout is expected to end
    // with the count of rows reprocessed.
    test::CliResult r = cli(periodo("vendas"));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "Concluído!: Reprocessamento Completo!\n");
    EXPECT_TRUE(r.out.endsWith("Reprocessados 2 de 2 lançamentos\n")) << r.out.toStdString();
    EXPECT_EQ(valores(segundo, "Abertura1, Fechamento1"), "10|20");

    // Only 1 March is in range. Tank 1 closes at 1000 - 10 = 990, with losses zeroed. The second
    // row is outside the run and keeps a null Estoque_Fech.
    r = cli(periodo("saldos") << "--ate"
                              << "01/03/2024"
                              << "--zera-perdas");
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(valores(primeiro, "Tanque_F1, Tanque_P1, Estoque_Fech"), "990|0|990");
    EXPECT_EQ(valores(segundo, "Estoque_Fech"), "NULL");

    // March accumulates 10 + 10 litres at 2, so the second row holds 40.
    r = cli({"acumulado", banco.folder(), "--posto", QString::number(posto), "--combustiveis", "1", "--mes",
             "03/2024"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(valores(segundo, "Valor_Acumulado"), "40");

    r = cli({"decimais", banco.folder()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "Casas Decimais: Exclusão efetuada!\n");
    EXPECT_EQ(valores(primeiro, "Abertura1, Fechamento1"), "0|10");
}

TEST_F(Cli, RecusaOuFalhaSaiComErro)
{
    linha(1, d1, dia(0));
    // Without --de the run is refused with exit code 1 and the "Indique a Data!" warning.
    test::CliResult r =
        cli({"saldos", banco.folder(), "--posto", QString::number(posto), "--combustiveis", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Atenção: Indique a Data!\n");

    // An end date before the start date selects no row, which also exits with code 1.
    r = cli(periodo("saldos") << "--ate"
                              << "29/02/2024");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "Atenção: Não existem lançamentos a serem reprocessados para os dados informados!\n");

    r = cli(
        {"acumulado", banco.folder() + "/nada", "--posto", "1", "--combustiveis", "1", "--mes", "03/2024"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Arquivo não encontrado")) << r.err.toStdString();
}

// A run killed in the middle leaves every row whole: as it was, or as the
// run leaves it; and the file intact.
TEST_F(Cli, ProcessoMortoNaoDeixaLinhaPelaMetade)
{
    // 8000 rows in one transaction, alternating fuels 1 and 2, two per day, so the killed run has
    // work left when it is stopped.
    auto& db = banco.db();
    db.beginTransaction();
    for (int n = 0; n < 8000; ++n)
        linha(1 + n % 2, d1.addDays(n / 2), dia(n));
    db.commit();
    const QStringList antes = tudo();
    const QString copia = banco.folder() + "/copia.mdb";
    ASSERT_TRUE(QFile::copy(banco.path(), copia));
    // The expected end state comes from the same Saldos run, done in-process on a copy of the
    // file.
    QStringList depois;
    {
        sql::Database outro;
        outro.open(copia, banco.password());
        Reprocessamento run(outro, TipoReprocesso::Saldos, selecao({1, 2}, d1));
        ASSERT_EQ(Executa(run), FimReprocesso::Completo);
        depois = test::TestDatabase::rows(outro, "SELECT * FROM Dados ORDER BY Codigo");
    }

    // The test's connection is closed so the tool alone holds the file. The tool is killed once it
    // first writes output, with up to 60 seconds to wait for that.
    db.close();
    QProcess p;
    p.start(test::cliPath(), QStringList{"reprocessa"} << periodo("saldos"));
    ASSERT_TRUE(p.waitForReadyRead(60000));
    p.kill();
    p.waitForFinished();
    // A normal exit would mean the kill came too late to test anything.
    EXPECT_NE(p.exitStatus(), QProcess::NormalExit) << "the run ended before it was killed";

    db.open(banco.path(), banco.password());
    const QStringList agora = tudo();
    ASSERT_EQ(agora.size(), antes.size());
    // Every row must match either its state before the run or its state after a full run, never a
    // mix of the two.
    for (int i = 0; i < agora.size(); ++i)
        ASSERT_TRUE(agora[i] == antes[i] || agora[i] == depois[i]) << "linha " << i + 1;
    QByteArray integridade;
    // The callback appends the first column of each result row. A sound file yields the single
    // value "ok".
    sqlite3_exec(
        db.handle(), "PRAGMA integrity_check",
        [](void* out, int, char** valores, char**) {
            *static_cast<QByteArray*>(out) += valores[0];
            return 0;
        },
        &integridade, nullptr);
    EXPECT_EQ(integridade, "ok");
}
