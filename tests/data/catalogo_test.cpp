// The data module's fuel descriptions and shared lookup lists.

#include "data/DataModule.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace rzt;
using rzt::test::TestDatabase;

namespace {

// Each test gets its own TestDatabase and a data module built on it. modulo is declared before dm
// because members initialise in declaration order and dm binds to *modulo.
class Catalogo : public ::testing::Test
{
protected:
    TestDatabase td;
    std::unique_ptr<TdmPrincipal> modulo = td.dataModule();
    TdmPrincipal& dm = *modulo;
    QStringList list(sql::Dataset& q, const QString& field)
    {
        // The dataset is opened through TdmPrincipal::abre before the walk, and then one field is
        // collected from every row in the dataset's own order.
        TdmPrincipal::abre(q);
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.value(field).toString();
        return out;
    }
};

TEST_F(Catalogo, CampoCombustivelByStationState)
{
    const qint64 go = td.addStation("Posto Goiano", "GO");
    const qint64 sp = td.addStation("Posto Paulista", "SP");
    // A GO station maps to the DescrGO column. An SP station, and an id with no station such as
    // 9999, both fall back to Descricao.
    EXPECT_EQ(dm.CampoCombustivel(go), "DescrGO");
    EXPECT_EQ(dm.CampoCombustivel(sp), "Descricao");
    EXPECT_EQ(dm.CampoCombustivel(9999), "Descricao");
}

TEST_F(Catalogo, DefineCombustiveisPicksTheVariant)
{
    const qint64 go = td.addStation("Posto Goiano", "GO");
    const qint64 sp = td.addStation("Posto Paulista", "SP");
    struct Case
    {
        qint64 posto;
        bool antigo;
        const char* alcool;   // code 2, DescAlcCom
        const char* querosene; // code 10, DescQuer
    };
    // Only GO changes the text. With antigo false, GO gets the DescrGO wording; with antigo true,
    // it gets the older wording. SP and the unknown station 12345 get the plain text whatever
    // antigo is. Each text must be reachable both by code 2 and by field name.
    const Case cases[] = {
        {go, false, "Álcool Etílico Hidratado combustível/Etanol Hidratado Combustível - Comum", "Querosene"},
        {go, true, "Álcool Etílico Hidratado ou Etanol Hidratado", "Querosene Iluminante"},
        {sp, true, "Etanol Hidratado Combustível - Comum", "Querosene Iluminante"},
        {sp, false, "Etanol Hidratado Combustível - Comum", "Querosene Iluminante"},
        {12345, false, "Etanol Hidratado Combustível - Comum", "Querosene Iluminante"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posto);
        dm.DefineCombustiveis(c.posto, c.antigo);
        EXPECT_EQ(dm.descricao(2), QString::fromUtf8(c.alcool));
        EXPECT_EQ(dm.descricao("DescAlcCom"), QString::fromUtf8(c.alcool));
        EXPECT_EQ(dm.descricao("DescQuer"), QString::fromUtf8(c.querosene));
    }
}

TEST_F(Catalogo, EmptyCatalogueKeepsTheFieldsAndListsNothing)
{
    dm.DefineCombustiveis(1, false);
    const QString before = dm.descricao(1);
    ASSERT_EQ(before, "Gasolina C - Comum");
    // The product rows are deleted and qrCombustiveis is closed, so the next DefineCombustiveis
    // has to reread an empty table. The descriptions already set must survive that.
    td.db().execute("DELETE FROM Produtos");
    dm.qrCombustiveis().close();
    dm.DefineCombustiveis(1, false);
    EXPECT_EQ(dm.descricao(1), before);
    EXPECT_TRUE(list(dm.qrPesqCombustiveis(), "Descricao").isEmpty());
}

TEST_F(Catalogo, ExtraProductIsListedButFillsNoField)
{
    // Code 17 is a product with no description field of its own: it shows up in the list, but
    // descricao(17) stays empty.
    td.db().execute("INSERT INTO Produtos (Codigo, Descricao) VALUES (17, 'Arla 32')");
    dm.DefineCombustiveis(1, false);
    EXPECT_TRUE(list(dm.qrCombustiveis(), "Descricao").contains("Arla 32"));
    EXPECT_EQ(dm.descricao(17), QString());
}

TEST_F(Catalogo, LookupLists)
{
    td.addStation("Zeta");
    td.addStation("Álamo");
    for (int i = 0; i < 4; ++i)
        td.addStation(QString("Posto %1").arg(i));
    // Each entry is the zero-padded station id, " - " and the name, sorted by name. Álamo (id 2)
    // comes first and Zeta (id 1) comes last, so the accent does not push Álamo after Zeta.
    EXPECT_EQ(list(dm.qrPostos(), "Posto"),
              (QStringList{"002 - Álamo", "003 - Posto 0", "004 - Posto 1", "005 - Posto 2", "006 - Posto 3",
                           "001 - Zeta"}));

    const QStringList fuels = list(dm.qrPesqCombustiveis(), "Descricao");
    ASSERT_EQ(fuels.size(), 17);
    EXPECT_EQ(fuels.first(), " Todos Combustíveis");
    EXPECT_EQ(fuels.count(" Todos Combustíveis"), 1);
    // Portuguese order: 'Gás Natural' among the G's, 'Óleo' among the O's, before 'Querosene'.
    EXPECT_LT(fuels.indexOf("Gás Natural Veicular"), fuels.indexOf("Gasolina C - Comum"));
    EXPECT_LT(fuels.indexOf("Óleo Diesel B S-1800 Comum"), fuels.indexOf("Querosene Iluminante"));

    // The payment types list starts with a blank entry, followed by VISTA and then PRAZO.
    EXPECT_EQ(list(dm.qrTipos(), "Descricao"), (QStringList{"", "VISTA", "PRAZO"}));
}

} // namespace
