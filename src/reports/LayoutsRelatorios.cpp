/*
 * Lays out the pages of the three summary reports (fuel balance, sales, receipts) as banded
 * reports, with one class per kind overriding the page header, group header, detail and, for sales
 * and receipts, group footer of RelatorioEmBandas. Shared helpers draw the title block, the fuel
 * label with its framed row of headings, and a line's text at fixed offsets in mm. Each kind keeps
 * its column positions in a fixed table of cells. Its vertical rules are derived from those cells
 * by RegrasEntreCelulas and cached in a function-local static. A group starts wherever novoGrupo
 * sees the grouping field differ from the previous row, and NovoRelatorio picks the class from the
 * alternative the rows' variant holds.
 */
#include "reports/LayoutsRelatorios.h"

#include "pages/Desenho.h"
#include "pages/FormatoCampo.h"

#include <algorithm>
#include <cmath>

namespace rzt {

namespace {

// Printed centred in 16-point bold across the full width at the top of every page by
// cabecalhoComum.
const QString kEmpresa = QStringLiteral("Zertandel (R.Z.T.)");

// Heights and offsets shared by the three layouts, in mm.
constexpr double kAlturaLinha = 5.6;        // detail and group footer
constexpr double kTopoTextoLinha = 0.8;     // a text's top inside a detail line
constexpr double kTopoTitulos = 6.6;        // the framed row of column headings
// The heading row runs from 6.6 mm to 11.9 mm, so this is 5.3 mm. That leaves 0.3 mm below it in
// the 12.2 mm group header both formats set.
constexpr double kAlturaTitulos = 11.9 - 6.6;
// Heading text sits 0.7 mm into the row, at 7.3 mm.
constexpr double kTopoTextoTitulos = kTopoTitulos + 0.7;
constexpr double kTopoCombustivel = 1.1;
constexpr double kAlturaTexto = 4.5;        // a one-line text's box

// What a sum of Currency values holds: ten-thousandths.
double comoMoeda(double valor)
{
    // Rounds to the nearest ten-thousandth, e.g. 12.34567 becomes 123456.7, rounds to 123457, then
    // 12.3457. This also drops the drift a sum of doubles picks up, such as 0.1 + 0.2 giving
    // 0.30000000000000004 and coming back as 0.3.
    return std::round(valor * 10000.0) / 10000.0;
}

double soma(Nulavel a, double b)
{
    // A null value adds nothing, so a group whose rows are all null totals 0 rather than null.
    return a ? b + *a : b;
}

void textoNaLinha(Pagina& p, const Celula& c, const QString& texto, Alinhamento alinhamento,
                  const Fonte& fonte = Arial(10))
{
    // The 4.5 mm box starts 0.8 mm into the band, so one line of text fits inside a 5.6 mm detail
    // or footer line.
    p.texto({c.esquerda, kTopoTextoLinha, c.largura, kAlturaTexto}, texto, fonte, alinhamento);
}

// The title block every page starts with: the maker, the report's name, the
// station. `caixaTitulo` is where the name is centred.
void cabecalhoComum(Pagina& p, double largura, const QString& nomeRelatorio, const QRectF& caixaTitulo,
                    QPointF posto, double esquerdaNome, double larguraNome, const QString& nome)
{
    p.texto({0, 0.5, largura, 7}, kEmpresa, Arial(16, true), Alinhamento::Centro);
    p.texto(caixaTitulo, nomeRelatorio, Arial(12, true), Alinhamento::Centro);
    // The label's box runs from `posto` to where the name starts; for the balance that is 14.6 -
    // 0.3 = 14.3 mm wide.
    p.texto({posto, QSizeF(esquerdaNome - posto.x(), kAlturaTexto)}, QStringLiteral("Posto :"), Arial(10, true));
    p.texto({esquerdaNome, posto.y(), larguraNome, kAlturaTexto}, nome, Arial(10));
}

// "Combustível:" and the fuel's name, then the framed row of column headings.
void cabecalhoDeGrupo(Pagina& p, double esquerdaRotulo, double esquerdaNome, double larguraNome,
                      const QString& combustivel, const std::vector<double>& regras,
                      const std::vector<std::pair<Celula, QString>>& titulos, bool linhaSobTitulo)
{
    p.texto({esquerdaRotulo, kTopoCombustivel, esquerdaNome - esquerdaRotulo, kAlturaTexto},
            QStringLiteral("Combustível:"), Arial(10, true));
    p.texto({esquerdaNome, kTopoCombustivel, larguraNome, kAlturaTexto}, combustivel, Arial(10));
    // Spans the outer rules, the same extent as the frame below it.
    if (linhaSobTitulo) p.linhaHorizontal(kTopoCombustivel + kAlturaTexto, regras.front(), regras.back());
    // Needs at least two rules. RegrasEntreCelulas gives that for any non-empty list of cells.
    p.retangulo({regras.front(), kTopoTitulos, regras.back() - regras.front(), kAlturaTitulos});
    // Only the inner rules are drawn here, because the rectangle already draws the first and last
    // as its sides.
    for (std::size_t i = 1; i + 1 < regras.size(); ++i)
        p.linhaVertical(regras[i], kTopoTitulos, kTopoTitulos + kAlturaTitulos);
    for (const auto& [celula, titulo] : titulos)
        p.texto({celula.esquerda, kTopoTextoTitulos, celula.largura, kAlturaTexto}, titulo, Arial(10, true),
                Alinhamento::Centro);
}

// "Total" in bold at its cell of a group footer.
void rotuloTotal(Pagina& p, double esquerda)
{
    // A fixed 10.2 mm box in 12-point bold. Callers pass only its left edge, which differs per
    // layout.
    p.texto({esquerda, 0.4, 10.2, kAlturaTexto}, QStringLiteral("Total"), Arial(12, true), Alinhamento::Centro);
}

// Shared by sales and receipts. The margins are left, top, right, bottom, and the 15 mm and 5 mm
// side margins leave 190 mm of an A4 page's 210 mm width, the kLarguraRetrato their cells and
// rules are laid out in.
FormatoBandas formatoRetrato(const QString& titulo)
{
    FormatoBandas f;
    f.titulo = titulo;
    f.papel = kA4Retrato;
    f.margens = QMarginsF(15, 10, 5, 10);
    f.cabecalhoPagina = 24.6;
    f.cabecalhoGrupo = 12.2;
    f.detalhe = kAlturaLinha;
    f.rodapeGrupo = kAlturaLinha;
    f.rodapePagina = 4.0;
    f.caixaNumeroPagina = QRectF(168.3, 0, 22.0, 4.0);
    return f;
}

constexpr double kLarguraRetrato = 190.0;

} // namespace

// Example with the sales cells, whose right edges are 32.5, 88.9, 139.2 and 189.2: the rules are
// 0, 33.7, 89.85 and 140.0. The last is min(190, 189.2 + 2.1) = 190. `celulas` must not be empty,
// since front() and back() are read without a check.
std::vector<double> RegrasEntreCelulas(const std::vector<Celula>& celulas, double largura)
{
    std::vector<double> xs{0};
    for (std::size_t i = 1; i < celulas.size(); ++i)
        xs.push_back((celulas[i - 1].direita() + celulas[i].esquerda) / 2);
    xs.push_back(std::min(largura, celulas.back().direita() + celulas.front().esquerda));
    return xs;
}

// ---------------------------------------------------------------------------
// Fuel balance.

namespace {

constexpr double kLarguraSaldo = 272.5;

const std::vector<Celula>& celulasSaldo()
{
    // Fourteen cells: the date, then six pairs of a 5.6 mm tank-number cell and a stock cell, then
    // the total. Pair k uses indices 1 + 2k and 2 + 2k.
    static const std::vector<Celula> c{{0.8, 24.1},   {28.0, 5.6},  {36.0, 25.1},  {63.8, 5.6},  {71.7, 25.4},
                                       {100.0, 5.6},  {108.0, 25.9}, {135.7, 5.6}, {143.7, 25.4}, {171.2, 5.6},
                                       {179.1, 25.4}, {206.9, 5.6},  {214.8, 24.6}, {241.6, 29.1}};
    return c;
}

const std::vector<double>& regrasSaldo()
{
    // Computed on first use and kept for the program's life. The last rule is min(272.5, 270.7 +
    // 0.8) = 271.5.
    static const std::vector<double> r = RegrasEntreCelulas(celulasSaldo(), kLarguraSaldo);
    return r;
}

} // namespace

// The balance sets no group-footer height and overrides no rodapeGrupo, so its groups have no
// totals.
RelatorioSaldo::RelatorioSaldo(LinhasSaldo linhas)
    : RelatorioDeLinhas([] {
          FormatoBandas f;
          f.titulo = QStringLiteral("Saldo de Combustíveis");
          f.papel = kA4Paisagem;
          f.margens = QMarginsF(5, 10, 7, 10);
          f.cabecalhoPagina = 23.8;
          f.cabecalhoGrupo = 12.2;
          f.detalhe = kAlturaLinha;
          f.rodapePagina = 4.0;
          f.caixaNumeroPagina = QRectF(250.6, 0, 22.0, 4.0);
          return f;
      }(),
                        std::move(linhas))
{
}

bool RelatorioSaldo::novoGrupo(int i) const
{
    // Compares with the previous row, so it is meaningful only for i >= 1. The query sorts by
    // PR.Descricao first, which keeps each group's rows together.
    return linha(i).Descricao != linha(i - 1).Descricao;
}

void RelatorioSaldo::cabecalhoPagina(Pagina& p)
{
    // Reads the station's name from the first row, so the rows must not be empty. PreparaRelatorio
    // gives no rows at all when the query is empty.
    cabecalhoComum(p, kLarguraSaldo, QStringLiteral("Saldo de Combustíveis"), {0, 8.5, kLarguraSaldo, 6},
                   {0.3, 17.7}, 14.6, kLarguraSaldo - 14.6, m_linhas.front().Nome);
}

void RelatorioSaldo::cabecalhoGrupo(Pagina& p, int primeira)
{
    std::vector<std::pair<Celula, QString>> titulos;
    const auto& c = celulasSaldo();
    titulos.emplace_back(c[0], QStringLiteral("Data"));
    for (std::size_t k = 0; k < 6; ++k) {
        titulos.emplace_back(c[1 + 2 * k], QStringLiteral("TQ."));
        titulos.emplace_back(c[2 + 2 * k], QStringLiteral("Vol. Disponível"));
    }
    titulos.emplace_back(c.back(), QStringLiteral("Total"));
    // The group's fuel comes from its first row. `false` leaves out the line under the fuel label,
    // unlike the portrait reports.
    cabecalhoDeGrupo(p, 0.5, 26.2, 218.8, linha(primeira).DescrCombustivel, regrasSaldo(), titulos,
                     false);
}

void RelatorioSaldo::detalhe(Pagina& p, int i, double altura)
{
    const LinhaSaldo& l = linha(i);
    const auto& c = celulasSaldo();
    // One format shared by every number of the line, giving the balance's blank cells for zeros.
    const FormatoCampo brancoSeZero{QString(), true};
    textoNaLinha(p, c[0], FormataData(l.Data), Alinhamento::Centro);
    for (std::size_t k = 0; k < 6; ++k) {
        // k = 0 fills cells 1 and 2, and k = 5 fills cells 11 and 12; cell 13 (c.back()) is the
        // total.
        textoNaLinha(p, c[1 + 2 * k], FormataCampo(l.TQ[k], brancoSeZero), Alinhamento::Direita);
        textoNaLinha(p, c[2 + 2 * k], FormataCampo(l.Tanque_A[k], brancoSeZero), Alinhamento::Direita);
    }
    textoNaLinha(p, c.back(), FormataCampo(l.Total, brancoSeZero), Alinhamento::Direita);
    // The rules run down the line's full height, as passed in.
    RegrasDaLinha(p, regrasSaldo(), 0, altura);
}

// ---------------------------------------------------------------------------
// Sales.

namespace {

const std::vector<Celula>& celulasVendas()
{
    static const std::vector<Celula> c{{2.1, 30.4}, {34.9, 54.0}, {90.8, 48.4}, {140.8, 48.4}};
    return c;
}

const std::vector<double>& regrasVendas()
{
    static const std::vector<double> r = RegrasEntreCelulas(celulasVendas(), kLarguraRetrato);
    return r;
}

// Money columns use the thousands format. The litres column uses FormataCampo's default.
const FormatoCampo kFormatoValor{formato::kMilhares, false};

} // namespace

RelatorioVendas::RelatorioVendas(LinhasVenda linhas)
    : RelatorioDeLinhas(formatoRetrato(QStringLiteral("Saldo de Vendas")), std::move(linhas))
{
}

bool RelatorioVendas::novoGrupo(int i) const
{
    return linha(i).Descricao != linha(i - 1).Descricao;
}

void RelatorioVendas::cabecalhoPagina(Pagina& p)
{
    cabecalhoComum(p, kLarguraRetrato, QStringLiteral("Saldo de Vendas"), {0, 8.5, kLarguraRetrato, 6}, {0.8, 19.3},
                   14.8, 171.2, m_linhas.front().Nome);
}

void RelatorioVendas::cabecalhoGrupo(Pagina& p, int primeira)
{
    // The heading cells are given here and differ slightly from the detail cells of celulasVendas.
    cabecalhoDeGrupo(p, 0.3, 25.1, kLarguraRetrato - 25.1, linha(primeira).DescrCombustivel,
                     regrasVendas(),
                     {{{0.8, 32.3}, QStringLiteral("Data")},
                      {{34.7, 54.8}, QStringLiteral("Total Litros")},
                      {{90.5, 48.9}, QStringLiteral("Total Vendido * Valor")},
                      {{140.2, 49.2}, QStringLiteral("Acumulado")}},
                     true);
}

void RelatorioVendas::detalhe(Pagina& p, int i, double altura)
{
    const LinhaVenda& l = linha(i);
    const auto& c = celulasVendas();
    textoNaLinha(p, c[0], FormataData(l.Data), Alinhamento::Centro);
    textoNaLinha(p, c[1], FormataCampo(l.Fechamento), Alinhamento::Direita);
    textoNaLinha(p, c[2], FormataCampo(l.ValorTotal, kFormatoValor), Alinhamento::Direita);
    textoNaLinha(p, c[3], FormataCampo(l.Valor_Acumulado, kFormatoValor), Alinhamento::Direita);
    RegrasDaLinha(p, regrasVendas(), 0, altura);
}

void RelatorioVendas::rodapeGrupo(Pagina& p, int primeira, int ultima)
{
    // Sums rows primeira to ultima inclusive. Litres and the accumulated value come from Currency
    // columns and are rounded the same way. The sold value is read unrounded and is printed as
    // summed.
    double litros = 0, valor = 0, acumulado = 0;
    for (int i = primeira; i <= ultima; ++i) {
        const LinhaVenda& l = linha(i);
        litros = soma(l.Fechamento, litros);
        valor = soma(l.ValorTotal, valor);
        acumulado = soma(l.Valor_Acumulado, acumulado);
    }
    rotuloTotal(p, 12.7);
    // Wrapping the total in Nulavel means it always prints, as 0 when every row was null.
    textoNaLinha(p, {35.5, 53.7}, FormataCampo(Nulavel(comoMoeda(litros))), Alinhamento::Direita);
    textoNaLinha(p, {91.3, 47.9}, FormataCampo(Nulavel(valor)), Alinhamento::Direita);
    textoNaLinha(p, {141.0, 47.9}, FormataCampo(Nulavel(comoMoeda(acumulado))), Alinhamento::Direita);
    // Footer lines have the fixed detail height, so the rules use kAlturaLinha rather than a
    // passed height.
    RegrasDaLinha(p, regrasVendas(), 0, kAlturaLinha);
}

// ---------------------------------------------------------------------------
// Receipts.

namespace {

const std::vector<Celula>& celulasRecebimentos()
{
    static const std::vector<Celula> c{{2.1, 22.8}, {27.5, 24.1}, {54.5, 84.7}, {141.3, 15.1}, {158.5, 29.4}};
    return c;
}

const std::vector<double>& regrasRecebimentos()
{
    static const std::vector<double> r = RegrasEntreCelulas(celulasRecebimentos(), kLarguraRetrato);
    return r;
}

// The invoice's number and remark wrap inside their cells.
constexpr std::size_t kCelulaNF = 1, kCelulaDescNF = 2;

} // namespace

RelatorioRecebimentos::RelatorioRecebimentos(LinhasRecebimento linhas)
    : RelatorioDeLinhas(formatoRetrato(QStringLiteral("Saldo de Recebimentos")), std::move(linhas))
{
}

bool RelatorioRecebimentos::novoGrupo(int i) const
{
    // Grouped by fuel code. The query sorts by PR.Descricao within the one station, so the code is
    // compared here, not the description.
    return linha(i).Combustivel != linha(i - 1).Combustivel;
}

// The height is 5.6 mm plus one font line for each extra line of the longer of the two wrapped
// texts. A remark that wraps into three lines adds two AlturaLinha(Arial 10).
double RelatorioRecebimentos::alturaDetalhe(int i) const
{
    const LinhaRecebimento& l = linha(i);
    const auto& c = celulasRecebimentos();
    const Fonte fonte = Arial(10);
    // Measuring every text would cost more than the rest of the report:
    // a text whose characters would fit even if each were as wide as the
    // widest ones is not measured (with a tenth to spare for other glyphs).
    static const double kMaisLargo = 1.1 * std::max({LarguraTexto(QStringLiteral("@"), fonte),
                                                     LarguraTexto(QStringLiteral("W"), fonte),
                                                     LarguraTexto(QStringLiteral("M"), fonte)});
    // At least one line, even for two empty texts.
    qsizetype linhas = 1;
    for (const auto& [valor, celula] : {std::pair{&l.NF, c[kCelulaNF]}, std::pair{&l.DescNF, c[kCelulaDescNF]}}) {
        // A text with a line break always goes to QuebraMemo. Otherwise it fits if its length
        // times the widest glyph's width fits, or failing that, if its measured width does.
        const bool cabe = !valor->contains(QLatin1Char('\n')) &&
                          (double(valor->size()) * kMaisLargo <= celula.largura ||
                           LarguraTexto(*valor, fonte) <= celula.largura);
        // Only texts that do not fit are wrapped, and only their line count is kept.
        if (!cabe) linhas = std::max(linhas, QuebraMemo(*valor, fonte, celula.largura).size());
    }
    // A one-line row gets exactly kAlturaLinha, the same as the other reports.
    return kAlturaLinha + double(linhas - 1) * AlturaLinha(fonte);
}

void RelatorioRecebimentos::cabecalhoPagina(Pagina& p)
{
    // The title is centred in a 47.8 mm box from 71.1 mm rather than across the page.
    cabecalhoComum(p, kLarguraRetrato, QStringLiteral("Saldo de Recebimentos"), {71.1, 8.5, 47.8, 6}, {0.8, 19.3},
                   14.8, 171.2, m_linhas.front().Nome);
}

void RelatorioRecebimentos::cabecalhoGrupo(Pagina& p, int primeira)
{
    cabecalhoDeGrupo(p, 0.3, 25.1, kLarguraRetrato - 25.1, linha(primeira).DescrCombustivel,
                     regrasRecebimentos(),
                     {{{0.8, 24.6}, QStringLiteral("Data")},
                      {{28.0, 23.8}, QStringLiteral("Nota Fiscal Nº")},
                      {{73.8, 45.2}, QStringLiteral("Observação da Nota Fiscal")},
                      {{142.1, 12.3}, QStringLiteral("Tanque")},
                      {{159.3, 29.4}, QStringLiteral("Volume Recebido")}},
                     true);
}

void RelatorioRecebimentos::detalhe(Pagina& p, int i, double altura)
{
    const LinhaRecebimento& l = linha(i);
    const auto& c = celulasRecebimentos();
    // The box runs from the text's top to the bottom of the line, so wrapped text fills the height
    // alturaDetalhe reserved.
    const auto memo = [&](const Celula& celula, const QString& texto, Alinhamento alinhamento) {
        p.memo({celula.esquerda, kTopoTextoLinha, celula.largura, altura - kTopoTextoLinha}, texto, Arial(10),
               alinhamento);
    };
    textoNaLinha(p, c[0], FormataData(l.Data), Alinhamento::Centro);
    memo(c[kCelulaNF], l.NF, Alinhamento::Centro);
    memo(c[kCelulaDescNF], l.DescNF, Alinhamento::Esquerda);
    textoNaLinha(p, c[3], FormataCampo(l.Tanque), Alinhamento::Centro);
    textoNaLinha(p, c[4], FormataCampo(l.Vol), Alinhamento::Direita);
    RegrasDaLinha(p, regrasRecebimentos(), 0, altura);
}

void RelatorioRecebimentos::rodapeGrupo(Pagina& p, int primeira, int ultima)
{
    double volume = 0;
    for (int i = primeira; i <= ultima; ++i)
        volume = soma(linha(i).Vol, volume);
    // Only the volume is totalled; the other columns have no meaningful sum.
    rotuloTotal(p, 9.0);
    textoNaLinha(p, {158.5, 30.2}, FormataCampo(Nulavel(volume)), Alinhamento::Direita);
    RegrasDaLinha(p, regrasRecebimentos(), 0, kAlturaLinha);
}

// ---------------------------------------------------------------------------

std::unique_ptr<RelatorioEmBandas> NovoRelatorio(LinhasDoRelatorio linhas)
{
    // The first two alternatives are tried in turn. After both fail, the variant can only hold
    // LinhasRecebimento, so std::get below cannot throw.
    if (auto* s = std::get_if<LinhasSaldo>(&linhas)) return std::make_unique<RelatorioSaldo>(std::move(*s));
    if (auto* v = std::get_if<LinhasVenda>(&linhas)) return std::make_unique<RelatorioVendas>(std::move(*v));
    return std::make_unique<RelatorioRecebimentos>(std::move(std::get<LinhasRecebimento>(linhas)));
}

} // namespace rzt
