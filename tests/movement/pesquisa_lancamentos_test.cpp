/*
 * Checks the search for movement rows against a test database: MontaPesquisa puts a statement and
 * its parameters into a sql::Dataset from a CriteriosPesquisa, and the fixture opens that dataset
 * and lists what it returns. The fixture stores five rows across two stations, so the ordering,
 * each single criterion and their combination can be seen in the results. The last two tests read
 * the built text and parameters directly, check that a second call keeps nothing of the first, and
 * check that ValidaPeriodo asks for both dates or neither.
 */
#include "movement/PesquisaLancamentos.h"
#include "sql/Dataset.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rzt;

namespace {

class PesquisaNoBanco : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = banco.addStation(QStringLiteral("Auto Posto A"));
        b = banco.addStation(QStringLiteral("Posto B"));
        // The rows are added out of date order, and one lies in December 2022, so the expected
        // lists show the sort and the bounds of the period at work.
        banco.addMovement(b, 1, QDate(2023, 1, 5), {{"NF1", "1000"}});
        // The quote in this invoice shows that the searched text reaches the database only as the
        // :NF parameter value and never inside the statement.
        banco.addMovement(a, 2, QDate(2023, 1, 1), {{"NF3", "NF-778'9"}});
        banco.addMovement(a, 1, QDate(2023, 1, 31), {{"NF2", "55"}});
        banco.addMovement(a, 1, QDate(2023, 1, 1), {{"NF4", "1001"}});
        banco.addMovement(a, 1, QDate(2022, 12, 31));
    }

    // Station, fuel and date of each row found, in the order found.
    QStringList pesquisa(const CriteriosPesquisa& c)
    {
        sql::Dataset q(banco.db());
        MontaPesquisa(c, q);
        q.open();
        QStringList r;
        // Walks the open dataset to its end; a station is shown as A or B by comparing it with the
        // key that addStation returned.
        for (; !q.eof(); q.next())
            r << QStringLiteral("%1/%2/%3")
                     .arg(q.value("Posto").toLongLong() == a ? "A" : "B")
                     .arg(q.value("Combustivel").toInt())
                     .arg(q.value("Data").toDate().toString("dd.MM"));
        return r;
    }

    test::TestDatabase banco;
    qint64 a = 0;
    qint64 b = 0;
};

} // namespace

TEST_F(PesquisaNoBanco, SemCriteriosListaTudoPorPostoCombustivelEData)
{
    // Within station A and fuel 1, the December 2022 row comes before both January rows, so dates
    // are sorted inside each fuel.
    const QStringList esperado{"A/1/31.12", "A/1/01.01", "A/1/31.01", "A/2/01.01", "B/1/05.01"};
    // Stations are ordered by code: A was added first.
    EXPECT_EQ(pesquisa({}), esperado);
}

TEST_F(PesquisaNoBanco, CriteriosCombinados)
{
    CriteriosPesquisa porPosto;
    porPosto.posto = b;
    EXPECT_EQ(pesquisa(porPosto), QStringList{"B/1/05.01"});

    CriteriosPesquisa periodo;
    periodo.posto = a;
    periodo.combustivel = 1;
    periodo.de = QDate(2023, 1, 1);
    periodo.ate = QDate(2023, 1, 31); // both ends included
    EXPECT_EQ(pesquisa(periodo), (QStringList{"A/1/01.01", "A/1/31.01"}));

    // Any of the four invoices starting with the text; a quote is just a character.
    CriteriosPesquisa nota;
    // '100' matches NF4 '1001' on A and NF1 '1000' on B, because the text is bound with a trailing
    // % (see the last test); '778' finds nothing, since the match is anchored at the start.
    nota.notaFiscal = QStringLiteral("100");
    EXPECT_EQ(pesquisa(nota), (QStringList{"A/1/01.01", "B/1/05.01"}));
    nota.notaFiscal = QStringLiteral("NF-778'");
    EXPECT_EQ(pesquisa(nota), QStringList{"A/2/01.01"});
    nota.notaFiscal = QStringLiteral("778");
    EXPECT_TRUE(pesquisa(nota).isEmpty());
}

TEST(MontaPesquisa, InstrucaoEParametros)
{
    test::TestDatabase banco;
    sql::Dataset q(banco.db());
    CriteriosPesquisa c;
    c.posto = 12;
    c.combustivel = 4;
    c.de = QDate(2023, 2, 1);
    c.ate = QDate(2023, 2, 28);
    c.notaFiscal = QStringLiteral("12");
    MontaPesquisa(c, q);
    EXPECT_EQ(q.sql(),
              QStringLiteral("SELECT * FROM Dados\nWHERE Combustivel IS NOT NULL\nAND Posto = 12\n"
                             "AND Combustivel = 4\nAND Data BETWEEN :Ini AND :Fim\nAND (NF1 Like :NF\n"
                             "OR NF2 Like :NF\nOR NF3 Like :NF\nOR NF4 Like :NF\n)\n"
                             "ORDER BY Posto, Combustivel, Data"));
    EXPECT_EQ(q.param("Ini"), QVariant(c.de));
    // The invoice text becomes a prefix pattern: '12' is bound as '12%'.
    EXPECT_EQ(q.param("NF"), QVariant(QStringLiteral("12%")));

    // A second search starts from scratch: no criteria left over.
    MontaPesquisa({}, q);
    EXPECT_EQ(q.sql(), QStringLiteral("SELECT * FROM Dados\nWHERE Combustivel IS NOT NULL\n"
                                      "ORDER BY Posto, Combustivel, Data"));
    // A parameter that is not set reads back as an invalid QVariant, so no NF binding survives
    // from the earlier call.
    EXPECT_FALSE(q.param("NF").isValid());
}

TEST(MontaPesquisa, PeriodoPedeAsDuasDatas)
{
    // Both dates or neither give an empty result and are accepted; only one of the two gives the
    // message.
    EXPECT_FALSE(ValidaPeriodo(false, false));
    EXPECT_FALSE(ValidaPeriodo(true, true));
    EXPECT_EQ(ValidaPeriodo(true, false),
              QStringLiteral("É necessário informar a data de início e a data final!"));
    EXPECT_EQ(ValidaPeriodo(false, true),
              QStringLiteral("É necessário informar a data de início e a data final!"));
}
