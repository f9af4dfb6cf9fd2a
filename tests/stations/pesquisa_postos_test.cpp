// The station search: the statement built from the criteria and what it
// finds in a small database.

#include "sql/Dataset.h"
#include "stations/PesquisaPostos.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rzt;
using rzt::test::TestDatabase;

namespace {

// This builds one value per criterion in CriteriosPesqPostos order, empty where none is given.
// Names must match exactly, and a later duplicate wins.
QStringList criterios(std::initializer_list<std::pair<const char*, QString>> valores)
{
    QStringList out;
    for (const auto& c : CriteriosPesqPostos()) {
        QString v;
        for (const auto& [coluna, valor] : valores)
            if (c.coluna == QLatin1String(coluna)) v = valor;
        out << v;
    }
    return out;
}

} // namespace

TEST(MontaPesquisaPostos, LinesAndBoundParameters)
{
    // Even with no criteria, the fixed WHERE line is there, so each criterion only appends an AND
    // line.
    const PesquisaPostos vazia = MontaPesquisaPostos({});
    EXPECT_EQ(vazia.linhas, (QStringList{"SELECT * FROM RZT", "WHERE Codigo IS NOT NULL", "ORDER BY Nome"}));
    EXPECT_TRUE(vazia.parametros.isEmpty());
    EXPECT_TRUE(vazia.erro.isEmpty());

    // Criteria come in table order whatever order they were typed in.
    const PesquisaPostos p = MontaPesquisaPostos(
        criterios({{"CRC", "GO-1"}, {"Estado", "GO"}, {"Codigo", " 12 "}, {"Nome", "Posto d'Avila"}}));
    // " 12 " is trimmed and bound as qint64 12. Text criteria get a trailing % for a prefix Like.
    // Estado uses =, and the quote stays inside the bound value.
    EXPECT_EQ(p.linhas, (QStringList{"SELECT * FROM RZT", "WHERE Codigo IS NOT NULL", "AND Codigo = :Codigo",
                                     "AND Nome Like :Nome", "AND Estado = :Estado", "AND CRC Like :CRC",
                                     "ORDER BY Nome"}));
    EXPECT_EQ(p.parametros.value("Codigo"), QVariant(qint64(12)));
    EXPECT_EQ(p.parametros.value("Nome"), QVariant("Posto d'Avila%"));
    EXPECT_EQ(p.parametros.value("Estado"), QVariant("GO"));
    EXPECT_EQ(p.parametros.value("CRC"), QVariant("GO-1%"));

    // Every criterion has a line of its own and a parameter of its own.
    QStringList todos;
    for (int i = 0; i < kTotalCriterios; ++i)
        todos << QStringLiteral("1");
    // The three fixed lines plus one per criterion.
    EXPECT_EQ(MontaPesquisaPostos(todos).linhas.size(), 3 + kTotalCriterios);
    EXPECT_EQ(MontaPesquisaPostos(todos).parametros.size(), kTotalCriterios);
}

TEST(MontaPesquisaPostos, CodeThatIsNotAWholeNumberIsRefused)
{
    // Signs, hex, decimal commas and values beyond qint64, such as the 20-digit one, are all
    // refused.
    for (const char* codigo : {"abc", "1 OR 1=1", "1;", "0x1", "1,5", "-1", "12345678901234567890"}) {
        const PesquisaPostos p = MontaPesquisaPostos(criterios({{"Codigo", codigo}}));
        EXPECT_TRUE(p.linhas.isEmpty()) << codigo;
        EXPECT_TRUE(p.erro.startsWith("Código inválido")) << codigo;
    }
}

// The stations get Codes 1 to 4 in the order added, so Code 2 is Auto Posto Central.
class PesquisaNoBanco : public ::testing::Test
{
protected:
    TestDatabase td;
    sql::Dataset qrPesq{td.db()};

    void SetUp() override
    {
        td.addStation("Posto Boa Vista", "GO");
        td.addStation("Auto Posto Central", "SP");
        td.addStation("posto d'Ávila", "MG");
        td.addStation("Posto Dávila", "GO");
    }
    QStringList nomes(std::initializer_list<std::pair<const char*, QString>> valores)
    {
        // The search must open. The names come back in the statement's ORDER BY Nome order.
        EXPECT_TRUE(AbrePesquisa(qrPesq, MontaPesquisaPostos(criterios(valores))));
        QStringList out;
        for (qrPesq.first(); !qrPesq.eof(); qrPesq.next())
            out << qrPesq.value("Nome").toString();
        return out;
    }
};

TEST_F(PesquisaNoBanco, FindsByPrefixStateQuoteAndCode)
{
    // The order ignores case. In d'Ávila the apostrophe sorts before the letter of Dávila.
    EXPECT_EQ(nomes({}),
              (QStringList{"Auto Posto Central", "Posto Boa Vista", "posto d'Ávila", "Posto Dávila"}));
    // A prefix, compared without regard to case; a text inside a name does not match.
    EXPECT_EQ(nomes({{"Nome", "posto "}}), (QStringList{"Posto Boa Vista", "posto d'Ávila", "Posto Dávila"}));
    EXPECT_EQ(nomes({{"Nome", "Central"}}), QStringList{});
    EXPECT_EQ(nomes({{"Nome", "Posto d'"}}), QStringList{"posto d'Ávila"});
    // A lone quote is bound as a value, and no name starts with it.
    EXPECT_EQ(nomes({{"Nome", "'"}}), QStringList{});
    EXPECT_EQ(nomes({{"Estado", "GO"}}), (QStringList{"Posto Boa Vista", "Posto Dávila"}));
    // Estado is compared with =, not Like, so a partial state finds nothing.
    EXPECT_EQ(nomes({{"Estado", "G"}}), QStringList{});
    EXPECT_EQ(nomes({{"Estado", "GO"}, {"Nome", "Posto B"}}), QStringList{"Posto Boa Vista"});
    EXPECT_EQ(nomes({{"Codigo", "2"}}), QStringList{"Auto Posto Central"});
    EXPECT_EQ(nomes({{"Codigo", "99"}}), QStringList{});

    // Every criterion names a real column: all of them at once run (and find nothing here).
    QStringList todos;
    for (int i = 0; i < kTotalCriterios; ++i)
        todos << QStringLiteral("1");
    EXPECT_TRUE(AbrePesquisa(qrPesq, MontaPesquisaPostos(todos)));
    EXPECT_TRUE(qrPesq.isEmpty());
}

TEST_F(PesquisaNoBanco, InvalidCodeRunsNothingAndLeavesTheQueryClosed)
{
    // This opens a query first, so the refused search below is seen closing it.
    nomes({});
    ASSERT_TRUE(qrPesq.isActive());
    EXPECT_FALSE(AbrePesquisa(qrPesq, MontaPesquisaPostos(criterios({{"Codigo", "1 OR 1=1"}}))));
    EXPECT_FALSE(qrPesq.isActive());
}
