// rzt-cli relatorio, run as the user runs it: the PDF of each report read
// back with poppler (words, where they are, group totals, page numbers)
// and the command's errors.

#include "reports/CenarioRelatorios.h"

#include "support/Cli.h"
#include "support/PalavrasPdf.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace rzt;
using test::PalavrasPdf;
using test::runCli;

namespace {

// The words of the printed line whose first word is the first `inicio` word
// found (at or below `aPartir` mm), left to right, joined by blanks; poppler
// gives a page's words in its own reading order, column by column.
QString linha(const PalavrasPdf& p, int pagina, const QString& inicio, double aPartir = 0)
{
    // The first match at or below aPartir is the anchor; without one, the text "(sem …)" is
    // returned, so the failing comparison names the missing word.
    const QRectF ancora = p.procura(pagina, inicio, aPartir);
    if (ancora.isNull()) return QStringLiteral("(sem %1)").arg(inicio);
    QList<test::PalavraPdf> naLinha;
    for (const test::PalavraPdf& w : p.daPagina(pagina))
        if (qAbs(w.caixa.center().y() - ancora.center().y()) < 1.2) naLinha << w;
    std::sort(naLinha.begin(), naLinha.end(),
              [](const auto& a, const auto& b) { return a.caixa.left() < b.caixa.left(); });
    QStringList palavras;
    for (const auto& w : naLinha)
        palavras << w.texto;
    return palavras.join(QLatin1Char(' '));
}

// Each test gets a fresh scenario database, plus a temporary folder where the command writes
// relatorio.pdf.
class RelatorioCliTest : public ::testing::Test, public test::CenarioRelatorios
{
protected:
    QTemporaryDir saida;
    QString pdf = saida.filePath(QStringLiteral("relatorio.pdf"));

    // Runs "relatorio <tipo> <folder> --posto N --de 01/05/2024 --ate 31/05/2024 --pdf <path>",
    // with any extra arguments appended.
    test::CliResult gera(const QString& tipo, qint64 posto, const QStringList& mais = {})
    {
        return runCli(QStringList{QStringLiteral("relatorio"), tipo, banco.folder(), QStringLiteral("--posto"),
                                  QString::number(posto), QStringLiteral("--de"), QStringLiteral("01/05/2024"),
                                  QStringLiteral("--ate"), QStringLiteral("31/05/2024"), QStringLiteral("--pdf"), pdf} +
                      mais);
    }
};

TEST_F(RelatorioCliTest, SaldoDeitadoComZerosEmBrancoETotalNuloEmBranco)
{
    // Diesel on 5 May: tank 2 holds 0 and prints blank, and tanks 4 to 6 are never set, so the
    // row's total is left blank.
    banco.addMovement(go, 3, QDate(2024, 5, 5),
                      {{"TQ1", 1}, {"Tanque_A1", 1500.5}, {"TQ2", 0}, {"Tanque_A2", 0}, {"TQ3", 3}, {"Tanque_A3", 7}});
    QVariantMap seis;
    // Gasoline on 6 May with six tanks: the total is 1000 + 2000 + … + 6000 = 21000.
    for (int k = 1; k <= 6; ++k) {
        seis.insert(QStringLiteral("TQ%1").arg(k), k);
        seis.insert(QStringLiteral("Tanque_A%1").arg(k), 1000 * k);
    }
    banco.addMovement(go, 1, QDate(2024, 5, 6), seis);
    const auto r = gera(QStringLiteral("saldo"), go);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    const PalavrasPdf p(pdf);
    ASSERT_TRUE(p.erro().isEmpty()) << p.erro().toStdString();
    ASSERT_EQ(p.paginas(), 1);
    EXPECT_FALSE(p.procura(1, QStringLiteral("Saldo de Combustíveis")).isNull());
    EXPECT_FALSE(p.procura(1, QStringLiteral("Posto : Posto Goiano")).isNull());
    EXPECT_FALSE(p.procura(1, QStringLiteral("Página 1 de 1")).isNull());
    // Groups by description (gasoline before diesel), named as in GO.
    const QRectF gasolina = p.procura(1, QStringLiteral("Combustível: Gasolina C - Comum"));
    const QRectF diesel = p.procura(1, QStringLiteral("Combustível: Oleo Diesel B - Comum"));
    ASSERT_FALSE(gasolina.isNull());
    ASSERT_FALSE(diesel.isNull());
    EXPECT_LT(gasolina.top(), diesel.top());
    // Landscape: the Total column ends beyond a portrait sheet's width.
    const QRectF total = p.procura(1, QStringLiteral("21000"));
    ASSERT_FALSE(total.isNull());
    // Past 260 mm, wider than a portrait sheet.
    EXPECT_GT(total.right(), 260);
    // The diesel row: its stocks, no zero anywhere, no total (a null tank).
    EXPECT_EQ(linha(p, 1, QStringLiteral("05/05/2024")), QStringLiteral("05/05/2024 1 1500,5 3 7"));
    EXPECT_EQ(linha(p, 1, QStringLiteral("06/05/2024")),
              QStringLiteral("06/05/2024 1 1000 2 2000 3 3000 4 4000 5 5000 6 6000 21000"));
}

TEST_F(RelatorioCliTest, RecebimentosGrupoInteiroNaPaginaSeguinteETotaisPorGrupo)
{
    // Ethanol: 5 receipts of 700; gasoline: 40 of 100, which fit on a page of
    // their own but not below the ethanol group.
    for (int i = 1; i <= 5; ++i)
        banco.addMovement(sp, 2, QDate(2024, 5, i), {{"NF1", QString::number(500 + i)}, {"Vol_Rec1", 700}});
    // Each gasoline day has two receipts of 100 (NF1 and NF3): 40 receipts, a total of 4000, and
    // 20 "Entrega" descriptions. The ethanol group is 5 × 700 = 3500.
    for (int i = 1; i <= 20; ++i)
        banco.addMovement(sp, 1, QDate(2024, 5, i),
                          {{"NF1", QString::number(i)},
                           {"DescNF1", "Entrega"},
                           {"Tanq_Rec1", 2},
                           {"Vol_Rec1", 100},
                           {"NF3", QString::number(100 + i)},
                           {"Vol_Rec3", 100}});
    const auto r = gera(QStringLiteral("recebimentos"), sp);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    const PalavrasPdf p(pdf);
    ASSERT_EQ(p.paginas(), 2);
    EXPECT_FALSE(p.procura(1, QStringLiteral("Combustível: Etanol Hidratado Combustível - Comum")).isNull());
    EXPECT_EQ(linha(p, 1, QStringLiteral("Total")), QStringLiteral("Total 3500"));
    // The whole gasoline group moves to page 2, not even its header stays on page 1.
    EXPECT_TRUE(p.procura(1, QStringLiteral("Gasolina")).isNull());
    EXPECT_FALSE(p.procura(1, QStringLiteral("Página 1 de 2")).isNull());
    EXPECT_FALSE(p.procura(2, QStringLiteral("Combustível: Gasolina C - Comum")).isNull());
    EXPECT_EQ(p.conta(2, QStringLiteral("Entrega")), 20);
    EXPECT_EQ(linha(p, 2, QStringLiteral("Total")), QStringLiteral("Total 4000"));
    EXPECT_FALSE(p.procura(2, QStringLiteral("Página 2 de 2")).isNull());
}

TEST_F(RelatorioCliTest, VendasComFormatoNosValoresETotaisSemFormato)
{
    // Litres are Fechamento1 − Abertura1. By the expected values, type 1 is priced at Preco_A (1 ×
    // 3 = 3,00), and types 0 and 2 at Preco_B (10 × 100 = 1.000,00; 2,345 × 100 = 234,50).
    const auto venda = [](double litros, QVariant tipo) {
        return QVariantMap{{"Preco_A", 3},         {"Preco_B", 100},      {"Vendas_Pr1", tipo},
                           {"Abertura1", 1000},    {"Fechamento1", 1000 + litros}};
    };
    QVariantMap dia1 = venda(10, 2), dia2 = venda(2.345, 0);
    dia1.insert("Valor_Acumulado", 1000);
    dia2.insert("Valor_Acumulado", 1234.5);
    banco.addMovement(sp, 1, QDate(2024, 5, 1), dia1);
    banco.addMovement(sp, 1, QDate(2024, 5, 2), dia2);
    banco.addMovement(sp, 2, QDate(2024, 5, 1), venda(1, 1));
    const auto r = gera(QStringLiteral("vendas"), sp);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    const PalavrasPdf p(pdf);
    ASSERT_EQ(p.paginas(), 1);
    EXPECT_EQ(linha(p, 1, QStringLiteral("01/05/2024")), QStringLiteral("01/05/2024 10 1.000,00 1.000,00"));
    EXPECT_EQ(linha(p, 1, QStringLiteral("02/05/2024")), QStringLiteral("02/05/2024 2,345 234,50 1.234,50"));
    // The search starts below day 2, so only a "Total" under the gasoline rows is taken: 10 +
    // 2,345 litres, 1000 + 234,5, and the two Valor_Acumulado values, 1000 + 1234,5.
    const double abaixoDoDia2 = p.procura(1, QStringLiteral("02/05/2024")).bottom();
    EXPECT_EQ(linha(p, 1, QStringLiteral("Total"), abaixoDoDia2), QStringLiteral("Total 12,345 1234,5 2234,5"));
    // Groups in the order of the fuel codes: gasoline (1), then ethanol (2),
    // each with its own totals.
    const QRectF etanol = p.procura(1, QStringLiteral("Etanol"));
    ASSERT_FALSE(etanol.isNull());
    EXPECT_GT(etanol.top(), p.procura(1, QStringLiteral("Gasolina")).top());
    EXPECT_EQ(linha(p, 1, QStringLiteral("01/05/2024"), etanol.bottom()), QStringLiteral("01/05/2024 1 3,00"));
    const double abaixoDoEtanol = p.procura(1, QStringLiteral("01/05/2024"), etanol.bottom()).bottom();
    // Ethanol's totals: 1 litre, 3 in value, and 0 accumulated, since its row sets none.
    EXPECT_EQ(linha(p, 1, QStringLiteral("Total"), abaixoDoEtanol), QStringLiteral("Total 1 3 0"));
}

TEST_F(RelatorioCliTest, Erros)
{
    // The only movement is dated 1 April, before the period, which gives the "no data" case.
    banco.addMovement(sp, 1, QDate(2024, 4, 1));
    struct Caso
    {
        const char* nome;
        QStringList args;
        int codigo;
        QString mensagem;
    };
    const QString pasta = banco.folder();
    const QStringList periodo{"--de", "01/05/2024", "--ate", "31/05/2024", "--pdf", pdf};
    const Caso casos[] = {
        {"relatório desconhecido", QStringList{"relatorio", "estoque", pasta, "--posto", "1"} + periodo, 2, "Uso:"},
        {"data inválida", {"relatorio", "saldo", pasta, "--posto", "1", "--de", "31/02/2024", "--ate", "01/03/2024",
                           "--pdf", pdf}, 2, "Data inválida em --de: 31/02/2024"},
        {"sem pdf", {"relatorio", "saldo", pasta, "--posto", "1", "--de", "01/05/2024", "--ate", "31/05/2024"}, 2,
         "Uso:"},
        {"posto inexistente", QStringList{"relatorio", "vendas", pasta, "--posto", "99"} + periodo, 1,
         "Não há posto de código 99."},
        {"combustível inexistente", QStringList{"relatorio", "vendas", pasta, "--posto", "1", "--combustivel", "40"} +
                                        periodo, 2, "Não há combustível de código 40."},
        {"sem dados no período", QStringList{"relatorio", "recebimentos", pasta, "--posto", "1"} + periodo, 1,
         "Não existem dados para o período informado!"},
    };
    // Each case checks its exit code and a part of stderr, and checks that the shared PDF path was
    // never created.
    for (const Caso& c : casos) {
        // Names the case in any failure of the checks that follow.
        SCOPED_TRACE(c.nome);
        const auto r = runCli(c.args);
        EXPECT_EQ(r.code, c.codigo);
        EXPECT_TRUE(r.err.contains(c.mensagem)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

} // namespace
