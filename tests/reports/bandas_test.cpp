// How the banded report lays its bands on pages: groups kept together when
// they fit on a page, a longer group running on under its header printed
// again, the page footer's count, and the sums of a group footer.

#include "reports/Bandas.h"

#include <gtest/gtest.h>

using namespace rzt;

namespace {

// Rows named by their group letter; every band writes what it is, and the
// group footer the rows it closes.
class Toy : public RelatorioEmBandas
{
public:
    explicit Toy(QString grupos)
        : RelatorioEmBandas([] {
              FormatoBandas f;
              f.titulo = QStringLiteral("Teste");
              f.papel = QSizeF(100, 100);
              f.margens = QMarginsF(5, 10, 5, 10);
              f.cabecalhoPagina = 10;
              f.cabecalhoGrupo = 10;
              f.detalhe = 5;
              f.rodapeGrupo = 5;
              f.rodapePagina = 5; // bands from 20 to 85 mm: 65 mm
              f.caixaNumeroPagina = QRectF(60, 0, 30, 5);
              return f;
          }()),
          m_grupos(std::move(grupos))
    {
    }

protected:
    int totalLinhas() const override { return int(m_grupos.size()); }
    bool novoGrupo(int linha) const override { return m_grupos[linha] != m_grupos[linha - 1]; }
    void cabecalhoPagina(Pagina& p) override { p.texto({0, 0, 10, 5}, QStringLiteral("P"), Arial(10)); }
    void cabecalhoGrupo(Pagina& p, int primeira) override
    {
        p.texto({0, 0, 10, 5}, QStringLiteral("H") + m_grupos[primeira], Arial(10));
    }
    void detalhe(Pagina& p, int linha, double) override
    {
        p.texto({0, 0, 10, 5}, QString::number(linha), Arial(10));
    }
    void rodapeGrupo(Pagina& p, int primeira, int ultima) override
    {
        p.texto({0, 0, 10, 5}, QStringLiteral("F%1-%2").arg(primeira).arg(ultima), Arial(10));
    }

private:
    QString m_grupos;
};

// A page's texts, each with its top in mm.
QStringList textos(Toy& r, int pagina)
{
    const Pagina p = r.pagina(pagina);
    QStringList t;
    for (const TextoPagina* texto : p.textos())
        t << QStringLiteral("%1@%2").arg(texto->texto).arg(texto->caixa.top());
    return t;
}

std::string vista(Toy& r, int pagina)
{
    return textos(r, pagina).join(QLatin1Char(' ')).toStdString();
}

TEST(Bandas, GrupoQueCabeNumaPaginaNaoSeParteEOMaiorSegueComOCabecalhoDeNovo)
{
    // A: 30 mm; B: 75 mm, longer than a page; C: 25 mm.
    Toy r(QStringLiteral("AAABBBBBBBBBBBBCC"));
    ASSERT_EQ(r.totalPaginas(), 3);
    EXPECT_EQ(vista(r, 0), "P@10 HA@20 0@30 1@35 2@40 F0-2@45 HB@50 3@60 4@65 5@70 6@75 7@80 Página 1 de 3@85");
    EXPECT_EQ(vista(r, 1), "P@10 HB@20 8@30 9@35 10@40 11@45 12@50 13@55 14@60 F3-14@65 Página 2 de 3@85");
    // C fits below B's footer no more (15 mm left), but fits on a page.
    EXPECT_EQ(vista(r, 2), "P@10 HC@20 15@30 16@35 F15-16@40 Página 3 de 3@85");
    EXPECT_THROW(r.pagina(3), std::out_of_range);
}

TEST(Bandas, CabecalhoDeGrupoNuncaFicaSozinhoNoFimDaPagina)
{
    // After A (30 mm) and B (60 mm, fits only on a fresh page) comes D, too
    // long for any page: it does not start in the 5 mm left under B.
    Toy r(QStringLiteral("AAABBBBBBBBBDDDDDDDDDDDDD"));
    ASSERT_EQ(r.totalPaginas(), 4);
    EXPECT_EQ(vista(r, 1), "P@10 HB@20 3@30 4@35 5@40 6@45 7@50 8@55 9@60 10@65 11@70 F3-11@75 Página 2 de 4@85");
    EXPECT_EQ(textos(r, 2).mid(0, 3), QStringList({"P@10", "HD@20", "12@30"}));
    EXPECT_EQ(vista(r, 3), "P@10 HD@20 23@30 24@35 F12-24@40 Página 4 de 4@85");
}

TEST(Bandas, SemLinhasNaoHaPaginas)
{
    Toy r{QString()};
    EXPECT_EQ(r.totalPaginas(), 0);
}

} // namespace
