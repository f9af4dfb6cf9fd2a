/*
 * Checks the built-in fuel table against what other code relies on: the grid order of the station
 * table's column pairs, lookups by code and by each column name, field sizes and formats, and the
 * description column that a state and date choose. It also checks that a new database's Produtos
 * rows match the table field by field. The lookups return pointers into the table from
 * Combustiveis(), so comparing them with &c proves that each name resolves to that very entry.
 * Only the last test touches a database.
 */
#include "data/Combustiveis.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

using namespace rzt;

TEST(Combustiveis, GradeDosPostosNaOrdemDasColunasDoCadastro)
{
    // The station table lists its capacity/distributor pairs in grid order.
    const char* colunas[] = {"Gas",     "GasAdi",     "GasPre", "Alc",       "AlcAdi", "Die",
                             "DieAdi",  "DieMar",     "GNV",    "Querosene", "DieS50", "DieS50Adi",
                             "DieS500", "DieS500Adi", "DieS10", "DieS10Adi"};
    const auto grade = CombustiveisNaOrdem(kOrdemGradePostos);
    // The grid covers 16 fuels, and each capacity column name c is paired with the distributor
    // column "Dist" + c.
    ASSERT_EQ(grade.size(), std::size(colunas));
    for (std::size_t i = 0; i < grade.size(); ++i) {
        EXPECT_EQ(grade[i]->capacidade, QLatin1String(colunas[i])) << "linha " << i;
        EXPECT_EQ(grade[i]->distribuidora, QLatin1String("Dist") + QLatin1String(colunas[i]));
    }
    // Putting the order into a set shows that its 16 codes contain no duplicate.
    EXPECT_EQ(std::set<int>(kOrdemGradePostos.begin(), kOrdemGradePostos.end()).size(), 16u);
}

TEST(Combustiveis, ConsultasPorCodigoEPorNome)
{
    for (const Combustivel& c : Combustiveis()) {
        EXPECT_EQ(CombustivelPorCodigo(c.codigo), &c);
        // Every name belongs to one fuel only.
        EXPECT_EQ(CombustivelPorCapacidade(c.capacidade), &c) << c.codigo;
        EXPECT_EQ(CombustivelPorDistribuidora(c.distribuidora), &c) << c.codigo;
        EXPECT_EQ(CombustivelPorCampoDescricao(c.campoDescricao), &c) << c.codigo;
    }
    // Name lookups ignore case: "gasadi" finds GasAdi (code 4) and "DISTDIES10ADI" finds code 16.
    EXPECT_EQ(CombustivelPorCapacidade(u"gasadi")->codigo, 4);
    EXPECT_EQ(CombustivelPorDistribuidora(u"DISTDIES10ADI")->codigo, 16);
    EXPECT_EQ(CombustivelPorCampoDescricao(u"DescGasPrem")->codigo, 9);
    EXPECT_EQ(CombustivelPorCampoDescricao(u"DescDieCom")->codigo, 3);

    EXPECT_EQ(CombustivelPorCodigo(0), nullptr);
    EXPECT_EQ(CombustivelPorCodigo(17), nullptr);
    EXPECT_EQ(CombustivelPorCapacidade(u"Capacidade"), nullptr);
    // Each lookup searches only its own kind of name: "Gas" is a capacity column, so looking it up
    // as a distributor finds nothing.
    EXPECT_EQ(CombustivelPorDistribuidora(u"Gas"), nullptr);

    const int ordem[] = {16, 2};
    // CombustiveisNaOrdem keeps the order it is given (16 before 2), not code order. An unknown
    // code such as 17 throws std::invalid_argument instead of yielding a null entry.
    const auto dois = CombustiveisNaOrdem(ordem);
    EXPECT_EQ(dois[0]->codigo, 16);
    EXPECT_EQ(dois[1]->codigo, 2);
    const int invalida[] = {1, 17};
    EXPECT_THROW(CombustiveisNaOrdem(invalida), std::invalid_argument);
}

TEST(Combustiveis, LinhasDeProdutosCabemNasColunas)
{
    const QRegularExpression ncm(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}$"));
    const QRegularExpression id(QStringLiteral("^\\d{9}$"));
    for (const Combustivel& c : Combustiveis()) {
        EXPECT_FALSE(c.descricao.isEmpty());
        // The descriptions must fit 45 characters, DescrGO must fit 100, NCM has the form four
        // digits, dot, two, dot, two, and the id is nine digits.
        EXPECT_LE(c.descricao.size(), 45) << c.codigo;
        EXPECT_LE(c.descrAntiga.size(), 45) << c.codigo;
        EXPECT_LE(c.descrGO.size(), 100) << c.codigo;
        EXPECT_TRUE(ncm.match(c.ncm).hasMatch()) << c.codigo;
        EXPECT_TRUE(id.match(c.combustivelId).hasMatch()) << c.codigo;
    }
    // Texts whose accents matter: the upgrade tells these apart.
    EXPECT_EQ(CombustivelPorCodigo(3)->descricao, QStringLiteral("Óleo Diesel B S-1800 Comum"));
    EXPECT_EQ(CombustivelPorCodigo(3)->descrGO, QStringLiteral("Oleo Diesel B - Comum"));
    EXPECT_EQ(CombustivelPorCodigo(10)->descrGO, QStringLiteral("Querosene"));
    EXPECT_EQ(CombustivelPorCodigo(13)->descrAntiga, QStringLiteral("Óleo Diesel S-500 - Comum"));
    // Codes 11 and 12 share one CombustivelID, so that field does not identify a single fuel.
    EXPECT_EQ(CombustivelPorCodigo(11)->combustivelId, CombustivelPorCodigo(12)->combustivelId);
}

TEST(Combustiveis, VarianteDaDescricaoPorEstadoEData)
{
    const struct
    {
        const char* estado;
        bool antigo;
        const char* coluna;
        const char* textoEtanol;
    } casos[] = {
        {"GO", false, "DescrGO", "Álcool Etílico Hidratado combustível/Etanol Hidratado Combustível - Comum"},
        {"GO", true, "DescrAntiga", "Álcool Etílico Hidratado ou Etanol Hidratado"},
        {"SP", true, "Descricao", "Etanol Hidratado Combustível - Comum"},
        {"SP", false, "Descricao", "Etanol Hidratado Combustível - Comum"},
        {"", false, "Descricao", "Etanol Hidratado Combustível - Comum"},
    };
    for (const auto& c : casos) {
        // GO picks DescrGO, or DescrAntiga when antigo is true. SP and the empty state give
        // Descricao whatever antigo is.
        const QString coluna = ColunaDescricao(QString::fromLatin1(c.estado), c.antigo);
        EXPECT_EQ(coluna, QLatin1String(c.coluna)) << c.estado << c.antigo;
        EXPECT_EQ(CombustivelPorCodigo(2)->descricaoDaColuna(coluna), QString::fromUtf8(c.textoEtanol));
    }
    // descricaoDaColuna matches column names without regard to case, and it returns an empty
    // string for a column that holds no description, such as NCM.
    EXPECT_EQ(CombustivelPorCodigo(2)->descricaoDaColuna(u"descrgo"), CombustivelPorCodigo(2)->descrGO);
    EXPECT_TRUE(CombustivelPorCodigo(2)->descricaoDaColuna(u"NCM").isEmpty());
}

TEST(Combustiveis, BancoNovoTemAsMesmasLinhasDeProdutos)
{
    test::TestDatabase banco;
    QStringList esperadas;
    // The expected rows are built in table order with their fields joined by '|'. The comparison
    // relies on rows() giving each result row in that form, and on the table being listed in code
    // order to match ORDER BY Codigo.
    for (const Combustivel& c : Combustiveis())
        esperadas << QStringList{QString::number(c.codigo),
                                 c.descricao,
                                 c.descrAntiga,
                                 c.descrGO,
                                 c.ncm,
                                 c.combustivelId}
                         .join(QLatin1Char('|'));
    EXPECT_EQ(banco.rows(QStringLiteral("SELECT Codigo, Descricao, DescrAntiga, DescrGO, NCM, CombustivelID "
                                        "FROM Produtos ORDER BY Codigo")),
              esperadas);
}
