// rzt-cli variacoes, run as the user runs it, on a small database.

#include "support/Cli.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rzt;

namespace {

// One tank: opening 10 000, 1 000 sold, the measured closing stock given.
QVariantMap dia(double fechamento)
{
    // The sale is 1 000 from a book stock of 9 000, so a closing of 8 940 loses 60: -0,60 % of 10
    // 000.
    return {{"TQ1", 1},         {"Tanque_A1", 10000}, {"Vendas_TQ1", 1}, {"Abertura1", 5000},
            {"Fechamento1", 6000}, {"Tanque_F1", fechamento}, {"Estoque_Fech", fechamento}};
}

class Variacoes : public testing::Test
{
protected:
    test::TestDatabase banco;
    qint64 posto = banco.addStation("Posto Central");

    // The database connection is closed while the command runs on the same folder, and reopened
    // with the same path and password so the test can go on using it.
    test::CliResult cli(QStringList args)
    {
        banco.db().close();
        const test::CliResult r = test::runCli(QStringList{"variacoes", banco.folder()} + args);
        banco.db().open(banco.path(), banco.password());
        return r;
    }
    QStringList maio() const
    {
        return {"--posto", QString::number(posto), "--de", "01/05/2024", "--ate", "31/05/2024"};
    }
};

TEST_F(Variacoes, UmaLinhaPorDiaAcimaDoLimite)
{
    banco.addMovement(posto, 1, QDate(2024, 5, 1), dia(8940));  // -0,60 %: not over
    banco.addMovement(posto, 1, QDate(2024, 5, 2), dia(8939));  // -0,61 %
    // 100,5 of 10 000 is 1,005 %, printed rounded to 1,01.
    banco.addMovement(posto, 3, QDate(2024, 5, 2), dia(9100.5)); // +1,005 %
    banco.addMovement(posto, 1, QDate(2024, 6, 1), dia(5000));  // after the period

    test::CliResult r = cli(maio());
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // There is one line per over-limit day and fuel, ordered by fuel within a date. The -0,60 %
    // day is not listed, and neither is the June one.
    EXPECT_EQ(r.out, "02/05/2024\t1\t-61\t-0,61\n02/05/2024\t3\t100,5\t1,01\n");
    EXPECT_EQ(r.err, "");

    r = cli(maio() + QStringList{"--combustivel", "3"});
    EXPECT_EQ(r.out, "02/05/2024\t3\t100,5\t1,01\n");

    // A period with no day over the limit succeeds with empty output.
    r = cli({"--posto", QString::number(posto), "--de", "01/05/2024", "--ate", "01/05/2024"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(Variacoes, ErrosDizemOQueEstaErrado)
{
    const QString p = QString::number(posto);
    // Bad arguments exit with 2, codes not found in the database exit with 1. The message starts
    // stderr and nothing is printed on stdout.
    const struct
    {
        QStringList args;
        int code;
        const char* mensagem;
    } casos[] = {
        {{"--posto", p, "--de", "01/05/2024"}, 2, "Falta a opção --ate"},
        {{"--posto", "x", "--de", "01/05/2024", "--ate", "31/05/2024"}, 2, "--posto: número inválido: x"},
        {{"--posto", p, "--de", "31/02/2024", "--ate", "31/05/2024"}, 2, "--de: data inválida: 31/02/2024"},
        {{"--posto", p, "--de", "31/05/2024", "--ate", "01/05/2024"}, 2, "A data final é anterior à inicial."},
        {{"--posto", p, "--de", "01/05/2024", "--ate", "31/05/2024", "--todos"}, 2, "Argumento desconhecido: --todos"},
        {{"--posto", "99", "--de", "01/05/2024", "--ate", "31/05/2024"}, 1, "Não há posto de código 99."},
        {maio() + QStringList{"--combustivel", "17"}, 1, "Não há combustível de código 17."},
    };
    for (const auto& c : casos) {
        const test::CliResult r = cli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.mensagem))) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
    }
    // A folder that doesn't exist fails with a nonzero code and some text on stderr.
    const test::CliResult r = test::runCli({"variacoes", banco.folder() + "/nao-existe", "--posto", p, "--de",
                                            "01/05/2024", "--ate", "31/05/2024"});
    EXPECT_NE(r.code, 0);
    EXPECT_FALSE(r.err.isEmpty());
}

} // namespace
