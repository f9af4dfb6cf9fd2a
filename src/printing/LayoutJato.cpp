/*
 * Lays out the graphic pages as Pagina drawings: the opening and closing terms, and a daily
 * movement page per record. Every text element goes through texto, which turns top, left, width
 * and height into the rectangle handed to Pagina::texto. Numeric fields are formatted by
 * FormataCampo first. The two terms share TermoJato and differ only in the GeometriaTermo chosen.
 * The daily page draws a fixed frame and labels with moldura and rotulos, then fills the record's
 * values at fixed positions.
 */
#include "printing/LayoutJato.h"

#include "core/Extenso.h"
#include "data/Combustiveis.h"
#include "pages/FormatoCampo.h"
#include "printing/Formatos.h"

namespace rzt {

namespace {

// Height of a text box when a call passes none.
constexpr double kAlturaTexto = 3.97;
const Fonte f7 = Arial(7);
const Fonte f8 = Arial(8);
const Fonte f9 = Arial(9);
const Fonte f10 = Arial(10);
const Fonte f10n = Arial(10, true);
const Fonte f16n = Arial(16, true);
const Fonte f20 = Arial(20);
constexpr auto Esquerda = Alinhamento::Esquerda;
constexpr auto Centro = Alinhamento::Centro;
constexpr auto Direita = Alinhamento::Direita;

QString num(qint64 v)
{
    return QString::number(v);
}

// Arguments come top first, then left, the reverse of QRectF, which takes left first.
void texto(Pagina& p, double topo, double esquerda, double largura, const QString& s, const Fonte& f = f10,
           Alinhamento a = Esquerda, double altura = kAlturaTexto)
{
    p.texto(QRectF(esquerda, topo, largura, altura), s, f, a);
}

// A field of the daily page: right-aligned, the format "0" unless said.
void numero(Pagina& p, double topo, double esquerda, double largura, std::optional<double> valor,
            bool brancoSeZero = true, const QString& mascara = formato::kInteiro, Alinhamento a = Direita)
{
    // By default a zero prints as empty (brancoSeZero true). Callers pass {} as the mask for tank
    // and nozzle numbers, which hands FormataCampo an empty format.
    texto(p, topo, esquerda, largura, FormataCampo(valor, FormatoCampo{mascara, brancoSeZero}), f10, a);
}

// ---------------------------------------------------------------------------
// Terms.

// Where the two terms differ.
struct GeometriaTermo
{
    // kAbertura and kEncerramento initialise these fields positionally. Adding, removing or
    // reordering a field shifts every later value in both.
    double larguraFolha, esquerdaOrdem, larguraOrdem, esquerdaTitulo, larguraTitulo;
    double larguraFolhasNumeradas, larguraPrimeira, larguraServe, alturaServe;
    double topoCep, alturaMemo, topoCapacidade;
    // Tops of the five capacity rows. Two slots share each row.
    std::array<double, 5> linhasSlots;
    double esquerdaRotuloImpar, esquerdaCampoPar, esquerdaCampo10;
    double topoLocal, larguraLocal;
    double topoContabilista;
};

const GeometriaTermo kAbertura{15.62,
                               0.79,
                               188.65,
                               0.27,
                               189.71,
                               62.71,
                               2.38,
                               67.20,
                               4.23,
                               108.22,
                               12.70,
                               167.48,
                               {174.10, 178.59, 183.09, 187.59, 192.09},
                               5.03,
                               161.93,
                               161.66,
                               206.91,
                               24.61,
                               251.09};
const GeometriaTermo kEncerramento{12.70,
                                   0.00,
                                   189.97,
                                   0.00,
                                   190.24,
                                   62.44,
                                   1.85,
                                   66.42,
                                   4.02,
                                   107.95,
                                   9.79,
                                   164.57,
                                   {170.13, 174.62, 179.12, 183.62, 188.12},
                                   4.76,
                                   162.19,
                                   162.19,
                                   206.38,
                                   24.34,
                                   255.59};

void capacidades(Pagina& p, const SlotsCapacidade& capacidades, const GeometriaTermo& g)
{
    for (int s = 1; s <= kSlotsCapacidade; ++s) {
        const SlotCapacidade& slot = capacidades[std::size_t(s - 1)];
        if (slot.descricao.isEmpty()) continue;
        // Slot s goes on row (s - 1) / 2, with odd slots in the left column and even slots in the
        // right. Example: slot 4 lands on row 1 in the right column. Slot 10 lands on row 4, on
        // the right, with its field at esquerdaCampo10.
        const double topo = g.linhasSlots[std::size_t((s - 1) / 2)];
        const bool impar = s % 2 == 1;
        // The right column's label left and both label widths are the same in the two terms, so
        // they are literals rather than geometry fields.
        texto(p, topo, impar ? g.esquerdaRotuloImpar : 94.19, impar ? 73.82 : 67.20, slot.descricao, f9);
        const double campo = impar ? 79.11 : (s == 10 ? g.esquerdaCampo10 : g.esquerdaCampoPar);
        // Slots with an empty description are skipped. The capacity text goes through an empty
        // format and is blank when zero.
        texto(p, topo, campo, 14.02, FormataCampo(QVariant(slot.capacidade), FormatoCampo{{}, true}));
    }
}

// The first and last numbers the term states and the page it is on.
struct FolhasDoTermo
{
    QString folha, primeira, ultima;
};

// A non-empty t.inicio overrides computed numbers. On the opening term it replaces both the page
// number and the first number. On the closing term it replaces the first number of faixaFechamento
// only when the numeracao has both abertura and lancamentos, and the last number only when it has
// neither. The closing page number is always computed.
FolhasDoTermo folhasDoTermo(const TermosJato& t, bool abertura)
{
    const NumeracaoLivro& n = t.numeracao;
    const bool dado = !t.inicio.isEmpty();
    if (abertura)
        return {dado ? t.inicio : num(n.folhaAbertura()), dado ? t.inicio : num(n.PrimeiraFolha()),
                num(n.UltimaFolha())};
    const auto [a, b] = n.faixaFechamento();
    return {num(n.folhaFechamento()), dado && n.abertura && n.lancamentos ? t.inicio : num(a),
            dado && !n.abertura && !n.lancamentos ? t.inicio : num(b)};
}

} // namespace

SlotsCapacidade PreencheSlots(const DadosPosto& posto, std::optional<int> combustivel,
                              const std::function<QString(int)>& descricao)
{
    SlotsCapacidade r;
    // With a fuel code, only slot 0 is filled, and only when the code lies in
    // 1..kTotalCombustiveis and the station has a capacity for it. Otherwise every slot stays
    // empty.
    if (combustivel) {
        if (*combustivel >= 1 && *combustivel <= kTotalCombustiveis &&
            !posto.capacidade[std::size_t(*combustivel)].isEmpty())
            r[0] = {descricao(*combustivel), posto.capacidade[std::size_t(*combustivel)]};
        return r;
    }
    std::size_t s = 0;
    for (const QString& coluna : kOrdemCapacidadesJato) {
        // c is dereferenced without a check, so every name in kOrdemCapacidadesJato must resolve
        // to a fuel.
        const Combustivel* c = CombustivelPorCapacidade(coluna);
        const QString& capacidade = posto.capacidade[std::size_t(c->codigo)];
        // Empty capacities and the literal "0" are skipped without using a slot.
        if (capacidade.isEmpty() || capacidade == QLatin1String("0")) continue;
        // The check comes after the skip, so non-empty capacities beyond the last slot are
        // dropped.
        if (s == r.size()) break;
        r[s++] = {descricao(c->codigo), capacidade};
    }
    return r;
}

QString MemoDistribuidoras(const ListaDistribuidoras& lista)
{
    QString memo = QStringLiteral("Distribuidora com a qual opera       : ");
    // With one entry, only its distributor follows the label. An empty list returns the label
    // alone, because the loop does not run.
    if (lista.size() == 1) return memo + lista.first().Distribuidora;
    for (qsizetype i = 0; i < lista.size(); ++i)
        memo += (i > 0 ? QString(8, QLatin1Char(' ')) : QString()) + lista[i].Combustiveis +
                QStringLiteral(" : ") + lista[i].Distribuidora;
    return memo;
}

Pagina TermoJato(const TermosJato& t, Termo termo)
{
    const bool abertura = termo == Termo::Abertura;
    // Termo::Abertura selects kAbertura. Any other value selects kEncerramento.
    const GeometriaTermo& g = abertura ? kAbertura : kEncerramento;
    const DadosPosto& posto = t.posto;
    const FolhasDoTermo folhas = folhasDoTermo(t, abertura);
    const QString total = num(t.numeracao.TotalFolhas());

    Pagina p;
    // Terms use kMargemEsquerdaTermos as their left margin, while the daily page uses the
    // configured margin.
    p.setOrigem({kMargemEsquerdaTermos, kMargemTopo});
    texto(p, 1.32, 150.02, g.larguraFolha, QStringLiteral("FOLHA: ") + folhas.folha, f10, Esquerda, 4.02);
    texto(p, 6.88, 0, 190.24, QStringLiteral("Zertandel (R.Z.T.)"), f16n, Centro, 6.62);
    texto(p, 13.76, 0, 190.24,
          QStringLiteral("(Portaria n.º 26, de 13/11/92 do Departamento Nacional de Combustíveis)"), f10,
          Centro, 4.76);
    texto(p, 34.13, g.esquerdaOrdem, g.larguraOrdem, QStringLiteral("No. de Ordem: ") + t.ordem, f10, Centro);
    texto(p, 42.33, g.esquerdaTitulo, g.larguraTitulo,
          abertura ? QStringLiteral("Termo de Abertura") : QStringLiteral("Termo de Encerramento"), f20,
          Centro, 7.94);

    texto(p, 67.73, 20.90, 27.52, QStringLiteral("Contém este livro"), f10, Esquerda, 4.50);
    // The page count is printed in digits, then in words through Extenso, inside parentheses.
    texto(p, 68.00, 49.21, 26.19,
          total + QStringLiteral(" ( ") + Extenso(double(t.numeracao.TotalFolhas())) + QStringLiteral(" )"));
    texto(p, 72.50, 5.03, g.larguraFolhasNumeradas, QStringLiteral("folhas numeradas eletronicamente, do nº"),
          f10, Esquerda, 4.23);
    texto(p, 72.50, 69.06, g.larguraPrimeira, folhas.primeira, f10, Esquerda, 4.23);
    texto(p, 72.50, 80.70, 9.00, QStringLiteral("ao nº"), f10, Esquerda, 4.23);
    texto(p, 72.50, 90.22, 18.79, folhas.ultima, f10, Esquerda, 4.23);
    texto(p, 72.50, 109.80, g.larguraServe,
          abertura ? QStringLiteral("e servirá para o lançamento das operações")
                   : QStringLiteral("e serviu para o lançamento das operações"),
          f10, Esquerda, g.alturaServe);
    texto(p, 77.26, 5.03, 85.46, QStringLiteral("do estabelecimento do contribuinte abaixo identificado:"),
          f10, Esquerda, 4.50);

    // Holds a reference to the station field. The array lives only inside this call, while posto
    // is alive.
    struct Dado
    {
        double topoRotulo, larguraRotulo;
        const char* rotulo;
        double topo, esquerda, largura;
        const QString& valor;
    };
    const Dado dados[] = {{93.40, 9.26, "Nome", 93.66, 21.70, 153.46, posto.Nome},
                          {100.81, 14.82, "Endereço", 101.07, 21.70, 153.46, posto.Endereco},
                          {108.22, 9.53, "Bairro", 108.22, 21.70, 62.71, posto.Bairro},
                          {115.62, 11.11, "Cidade", 115.89, 21.70, 153.46, posto.Cidade},
                          {123.03, 10.85, "Estado", 123.56, 21.70, 153.46, posto.Estado},
                          {130.44, 28.57, "Inscrição Estadual", 130.70, 34.92, 140.76, posto.IE},
                          {137.85, 9.00, "CNPJ", 138.11, 15.35, 160.87, posto.CGC},
                          {145.26, 39.16, "Inscrição Municipal (ISS)", 145.52, 45.24, 130.97, posto.IM}};
    for (const Dado& d : dados) {
        // Each label is drawn at the shared left of 5.03 and its value at the row's own rectangle.
        texto(p, d.topoRotulo, 5.03, d.larguraRotulo, QString::fromUtf8(d.rotulo), f10, Esquerda, 4.50);
        texto(p, d.topo, d.esquerda, d.largura, d.valor);
    }
    // CEP is drawn apart because it sits on the Bairro row, at its right. Only the label top comes
    // from the geometry.
    texto(p, g.topoCep, 85.99, 7.14, QStringLiteral("CEP"), f10, Esquerda, 4.50);
    texto(p, 108.22, 94.19, 31.22, posto.Cep);

    p.memo(QRectF(5.03, 152.14, 171.19, g.alturaMemo), t.distribuidoras, f10);
    texto(p, g.topoCapacidade, 5.03, 65.83, QStringLiteral("Capacidade nominal de armazenamento :"), f10,
          Esquerda, 4.06);
    // Draws at most kSlotsCapacidade entries on the geometry's slot rows.
    capacidades(p, t.capacidades, g);

    texto(p, 198.70, 5.03, 59.00, QStringLiteral("Registrado na Junta Comercial sob nº"), f10, Esquerda,
          4.50);
    texto(p, 198.97, 65.35, 111.12, posto.Junta);
    // The opening term dates the city line with dataInicial and the closing term with dataFinal,
    // with the month written out.
    texto(p, g.topoLocal, 84.93, g.larguraLocal,
          posto.Cidade + QStringLiteral(", ") +
              FormataData(abertura ? t.dataInicial : t.dataFinal, QStringLiteral("dd' de 'MMMM' de 'yyyy")),
          f10, Centro);

    p.linhaHorizontal(226.48, 51.33, 51.33 + 75.41);
    texto(p, 227.54, 51.33, 75.67, posto.Contribuinte, f10, Centro);
    texto(p, 232.83, 51.86, 9.26, QStringLiteral("CPF :"), f10, Centro);
    texto(p, 232.83, 62.18, 65.35, posto.CPF);
    // The accountant block is drawn only when a name is given. Its line, name and CRC are placed
    // at 0, 1.06 and 6.35 below topoContabilista.
    if (!posto.Contabilista.isEmpty()) {
        const double topo = g.topoContabilista;
        p.linhaHorizontal(topo, 51.33, 51.33 + 75.41);
        texto(p, topo + 1.06, 51.33, 75.67, posto.Contabilista, f10, Centro);
        texto(p, topo + 6.35, 51.33, 9.53, QStringLiteral("CRC :"), f10, Centro);
        texto(p, topo + 6.35, 61.65, 65.35, posto.CRC);
    }
    return p;
}

// ---------------------------------------------------------------------------
// The daily page.

QStringList ParagrafosPreco(const RegistroLivro& r, const ConfigImpressao& config)
{
    // Builds the price paragraphs for the upper memo, with a missing price counted as a default
    // Currency. With impPrecoComb, the cash price always prints, and the term price prints only
    // when precoB is above that default.
    const LinhaMovimento& m = r.movimento;
    const Currency precoA = m.precoA.value_or(Currency());
    const Currency precoB = m.precoB.value_or(Currency());
    QStringList paragrafos;
    if (config.impPrecoComb) {
        paragrafos << QStringLiteral("  Vr. Combustível Vista  ") + TextoPreco(precoA);
        if (precoB > Currency())
            paragrafos << QStringLiteral("  Vr. Combustível Prazo  ") + TextoPreco(precoB);
    }
    if (config.impVendasPrecoComb) {
        const auto vendas = [](const char* rotulo, const Nulavel& volume, Currency preco) {
            return QLatin1String(rotulo) + TextoCampo(volume) + QStringLiteral("L * ") + TextoPreco(preco) +
                   QStringLiteral(" = ") + TextoValorVendas(preco.toDouble() * volume.value_or(0));
        };
        paragrafos << vendas("  Vr. Vendas Vista ", r.vendasVista, precoA);
        // The cash sales line is always added when the option is on. The term sales line is added
        // only when term sales are positive.
        if (r.vendasPrazo.value_or(0) > 0) paragrafos << vendas("  Vr. Vendas Prazo ", r.vendasPrazo, precoB);
    }
    return paragrafos;
}

namespace {

void caixaItem(Pagina& p, const char* item, double esquerda, double topo)
{
    const QString n = QLatin1String(item);
    // Items 10.1 and 10.2 get a wider box for their four characters, and every other item keeps
    // the narrow one.
    const double largura = n == QLatin1String("10.1") || n == QLatin1String("10.2") ? 7.94 : 5.82;
    p.retangulo(QRectF(esquerda, topo, largura, 5.03));
    texto(p, topo, esquerda, largura, n, f10n, Centro, 5.03);
}

void moldura(Pagina& p)
{
    // Outer frame of the daily form. Then come the numbered item boxes, horizontal rules, vertical
    // rules and inner boxes, all at fixed coordinates.
    p.retangulo(QRectF(0, 20.11, 190.24, 240.24));
    const struct
    {
        const char* item;
        double esquerda, topo;
    } itens[] = {
        {"1", 0.00, 21.17},      {"2", 145.52, 21.17},   {"3", 0.00, 26.99},     {"3.1", 150.55, 32.54},
        {"4", 0.00, 44.19},      {"4.1", 109.27, 44.19}, {"4.2", 150.55, 44.19}, {"4.3", 109.27, 72.23},
        {"4.4", 109.27, 77.79},  {"5", 0.00, 77.79},     {"5.1", 0.00, 83.34},   {"5.2", 19.84, 83.34},
        {"5.3", 37.57, 83.34},   {"5.4", 71.44, 83.34},  {"5.5", 109.27, 83.34}, {"5.6", 151.08, 83.34},
        {"5.7", 100.81, 140.49}, {"6", 100.81, 146.05},  {"7", 100.81, 151.61},  {"8", 100.81, 157.16},
        {"9", 0.27, 250.03},     {"10", 1.32, 141.82},   {"10.1", 1.32, 152.14}, {"10.2", 1.32, 164.04},
        {"11", 1.32, 169.86},    {"12", 100.81, 168.28}, {"13", 1.32, 183.89}};
    for (const auto& i : itens)
        caixaItem(p, i.item, i.esquerda, i.topo);

    for (double y : {25.93, 31.75})
        p.linhaHorizontal(y, 0.27, 189.98);
    p.linhaHorizontal(37.31, 0.00, 190.24);
    for (double y : {43.13, 54.50, 60.06, 65.62, 71.17, 76.99, 82.55, 88.11, 93.66, 99.22, 104.78, 110.33,
                     116.15, 121.97, 127.79, 133.62})
        p.linhaHorizontal(y, 0.27, 190.24);
    for (double y : {48.95, 139.44})
        p.linhaHorizontal(y, 0.00, 189.97);
    for (double y : {145.26, 150.81, 156.37})
        p.linhaHorizontal(y, 101.07, 190.24);
    for (double y : {156.90, 182.83})
        p.linhaHorizontal(y, 1.32, 100.01);
    p.linhaHorizontal(168.81, 1.59, 100.01);
    for (double y : {210.87, 236.27})
        p.linhaHorizontal(y, 100.81, 189.18);
    for (double y : {243.42, 249.24, 254.79})
        p.linhaHorizontal(y, 0.53, 190.24);

    p.linhaVertical(145.52, 20.37, 25.93);
    for (double x : {24.61, 49.74, 100.01, 125.15})
        p.linhaVertical(x, 32.02, 43.13);
    p.linhaVertical(74.88, 31.75, 43.39);
    p.linhaVertical(150.55, 31.75, 139.70);
    p.linhaVertical(109.27, 43.39, 139.70);
    p.linhaVertical(19.84, 82.55, 139.70);
    for (double x : {37.57, 71.44})
        p.linhaVertical(x, 82.81, 139.70);
    p.linhaVertical(147.90, 139.70, 161.93);
    p.linhaVertical(100.81, 173.30, 236.27);
    for (double x : {23.81, 47.62, 71.44, 95.25, 118.80, 142.61, 166.42})
        p.linhaVertical(x, 243.68, 254.79);

    p.retangulo(QRectF(100.81, 139.44, 89.43, 22.75));
    p.retangulo(QRectF(1.32, 140.76, 98.69, 95.78));
    for (const QPointF canto : {QPointF(1.32, 140.76), QPointF(1.32, 168.81), QPointF(1.32, 182.83)})
        p.retangulo(QRectF(canto, QSizeF(57.68, 6.08)));
    p.retangulo(QRectF(100.81, 167.22, 88.64, 6.08));
    p.retangulo(QRectF(52.65, 149.22, 46.04, 6.08));
    p.retangulo(QRectF(52.92, 161.13, 46.04, 6.08));
}

void rotulos(Pagina& p)
{
    texto(p, 21.70, 7.41, 13.23, QStringLiteral("Produto:"));
    texto(p, 21.70, 152.66, 8.47, QStringLiteral("Data:"));
    texto(p, 27.25, 6.88, 89.96, QStringLiteral("Estoque de Abertura (Medição Física no início do dia)"),
          f10n);
    texto(p, 32.81, 156.90, 32.54, QStringLiteral("Estoque Abertura"), f10, Centro);
    texto(p, 44.45, 6.35, 49.32, QStringLiteral("Volume Recebido no dia (em "), f10n);
    texto(p, 44.45, 115.89, 33.34, QStringLiteral("Nr. TQ Descarga"), f10, Centro);
    texto(p, 44.45, 159.55, 27.52, QStringLiteral("Volume Recebido"), f10, Centro);
    texto(p, 72.50, 119.97, 25.19, QStringLiteral("Total Recebido"), f10n, Centro);
    texto(p, 77.26, 115.36, 34.66, QStringLiteral("Volume Disponível"), f7, Centro);
    texto(p, 78.05, 6.62, 47.63, QStringLiteral("Volume Vendido no dia (em"), f10n);
    texto(p, 79.64, 115.36, 34.93, QStringLiteral("(3.1 + 4.3)"), f7, Centro);
    texto(p, 83.61, 6.35, 4.87, QStringLiteral("TQ"));
    texto(p, 83.61, 26.19, 6.77, QStringLiteral("Bico"));
    texto(p, 83.61, 43.92, 26.99, QStringLiteral(" + Fechamento"), f10, Centro);
    texto(p, 83.61, 77.79, 31.22, QStringLiteral(" - Abertura"), f10, Centro);
    texto(p, 83.61, 115.62, 34.40, QStringLiteral(" - Aferições"), f10, Centro);
    texto(p, 83.61, 157.43, 31.22, QStringLiteral(" = Vendas no Bico"), f10, Centro);
    texto(p, 141.02, 118.27, 18.26, QStringLiteral("Vendas no Dia"), f8, Centro);
    texto(p, 142.08, 9.00, 49.48, QStringLiteral("Valor das Vendas"));
    texto(p, 146.58, 110.07, 35.45, QStringLiteral("Estoque Escritural (4.4 - 5.7)"), f8, Centro);
    texto(p, 147.90, 9.79, 38.10, QStringLiteral("Valor das Vendas do dia"));
    texto(p, 152.14, 109.54, 36.51, QStringLiteral("Estoque de Fechamento (9.1)"), f8, Centro);
    texto(p, 152.40, 9.79, 34.66, QStringLiteral("5.7 x Preço da Bomba"));
    texto(p, 157.43, 114.30, 27.25, QStringLiteral("- Perdas + Sobras (*)"), f8, Centro);
    texto(p, 164.31, 10.05, 39.16, QStringLiteral("Valor Acumulado no Mês"));
    texto(p, 168.54, 107.16, 38.63, QStringLiteral("Destinado a Fiscalização"));
    texto(p, 170.39, 9.00, 38.63, QStringLiteral("Para uso do Revendedor"));
    texto(p, 174.62, 102.66, 10.58, QStringLiteral("A.N.P."), f10n);
    texto(p, 184.15, 7.67, 20.37, QStringLiteral("Observações"));
    texto(p, 212.20, 103.19, 37.57, QStringLiteral("Outros Órgãos Fiscais"), f10n);
    texto(p, 238.12, 1.32, 188.12, QStringLiteral("Conciliação dos Estoques"), f10, Centro);
    texto(p, 244.47, 174.62, 8.47, QStringLiteral("Total"), f10n, Centro);
    texto(p, 249.50, 6.88, 16.14, QStringLiteral("Fechamento"), f7, Centro);
    texto(p, 252.15, 6.88, 16.14, QStringLiteral("Físico"), f7, Centro);
    texto(p, 255.59, 0.27, 170.92,
          QStringLiteral(
              "(*) ATENÇÃO: Se o resultado for negativo, pode estar havendo vazamento de produto para o "
              "meio ambiente."),
          f10, Centro);
}

// Left edge of each tank column in the opening block. The two closing arrays place the
// conciliation row's titles and stocks, which sit at slightly different offsets. Each has kTanques
// entries to match the loops.
constexpr std::array<double, kTanques> kColunasAbertura = {0.79, 25.93, 51.06, 76.20, 101.34, 126.74};
constexpr std::array<double, kTanques> kTitulosFechamento = {24.61, 48.42, 72.23, 95.78, 119.59, 143.40};
constexpr std::array<double, kTanques> kEstoquesFechamento = {24.61, 48.68, 72.23, 96.04, 119.86, 143.67};
// Invoices 1 to 4: the top of the label, of the number, of tank and volume.
constexpr std::array<std::array<double, 3>, kNotas> kLinhasNotas = {
    {{50.01, 50.01, 50.01}, {55.56, 55.56, 55.30}, {61.12, 61.12, 61.12}, {66.41, 66.15, 66.41}}};
// Left edge and width of the invoice number field, indexed like kLinhasNotas.
constexpr std::array<double, kNotas> kEsquerdaNF = {27.78, 27.52, 27.25, 27.25};
constexpr std::array<double, kNotas> kLarguraNF = {35.19, 35.45, 35.72, 35.72};
// Top of each nozzle row, one per kBicos.
constexpr std::array<double, kBicos> kLinhasBicos = {88.90,  94.46,  100.28, 105.57, 111.39,
                                                     116.95, 123.03, 128.85, 134.67};

} // namespace

Pagina LancamentoJato(const RegistroLivro& r, const ConfigImpressao& config, qint64 folha)
{
    const LinhaMovimento& m = r.movimento;
    Pagina p;
    // The daily page takes its left margin from config.margemEsq.
    p.setOrigem({double(config.margemEsq), kMargemTopo});
    texto(p, 1.32, 150.02, 37.57, QStringLiteral("FOLHA: ") + num(folha));
    texto(p, 6.88, 0, 190.24, QStringLiteral("Zertandel (R.Z.T.)"), f16n, Centro, 6.62);
    moldura(p);
    rotulos(p);

    texto(p, 21.70, 21.17, 124.09, r.descrCombustivel);
    texto(p, 21.70, 163.25, 26.19, FormataData(m.data));
    // The opening row gives each tank its title (ccTq) and its opening stock from the movement.
    for (std::size_t k = 0; k < kTanques; ++k) {
        texto(p, 32.81, kColunasAbertura[k], 22.49, r.ccTq[k], f10, Centro);
        numero(p, 38.37, kColunasAbertura[k], 22.49, m.tanqueA[k]);
    }
    numero(p, 38.37, 151.34, 37.31, r.totalAbertura);
    // Completes the "(em" of item 4's label. The same text is drawn again for item 5.
    texto(p, 44.45, 56.36, 24.61, r.ccGasComb, f10n);

    for (std::size_t j = 0; j < kNotas; ++j) {
        const auto& [topoRotulo, topoNumero, topoValores] = kLinhasNotas[j];
        // The "Nota Fiscal nº" label appears only for filled invoices. The number and values are
        // drawn in every row.
        if (!r.nf[j].isEmpty()) texto(p, topoRotulo, 2.65, 23.55, QStringLiteral("Nota Fiscal nº"));
        texto(p, topoNumero, kEsquerdaNF[j], kLarguraNF[j],
              FormataCampo(QVariant(r.nf[j]), FormatoCampo{{}, true}));
        numero(p, topoValores, 110.33, 39.42, m.tanqRec[j]);
        numero(p, topoValores, 151.61, 38.10, m.volRec[j]);
    }
    numero(p, 72.23, 151.87, 37.84, r.totalRecebimento);
    texto(p, 78.05, 55.03, 17.73, r.ccGasComb, f10n);
    // Total available uses one decimal (formato::kUmaCasa), while the other quantities use the
    // integer default.
    numero(p, 78.05, 152.66, 36.78, r.totalDisponivel, true, formato::kUmaCasa);

    for (std::size_t b = 0; b < kBicos; ++b) {
        const double topo = kLinhasBicos[b];
        // Tank and nozzle numbers use an empty mask. Readings and sales use the integer format,
        // blank when zero.
        numero(p, topo, 3.44, 10.05, m.vendasTQ[b], true, {});
        numero(p, topo, 21.70, 10.05, r.vendasBQ[b], true, {});
        numero(p, topo, 38.37, 32.02, m.fechamento[b]);
        numero(p, topo, 73.29, 32.02, m.abertura[b]);
        numero(p, topo, 116.15, 32.02, m.afericoes[b]);
        numero(p, topo, 152.14, 35.98, r.vendasBq[b]);
    }
    // These totals pass brancoSeZero false, so a zero prints instead of being left blank.
    numero(p, 140.49, 150.28, 38.63, r.vendasDia, false);
    numero(p, 146.31, 150.28, 38.37, r.estoqueEscritural, false);
    // Money values use formato::kDinheiro.
    numero(p, 150.28, 56.62, 39.42, r.vendas, false, formato::kDinheiro);
    numero(p, 151.61, 150.28, 38.37, r.totalFechamento, false);
    numero(p, 157.43, 150.81, 38.37, r.perdaseSobras, false);
    numero(p, 162.19, 56.09, 39.69, m.valorAcumulado, false, formato::kDinheiro);

    // The price paragraphs, joined with newlines, fill the upper memo, and the observations fill
    // the lower one.
    p.memo(QRectF(2.12, 189.44, 97.10, 19.06), ParagrafosPreco(r, config).join(QLatin1Char('\n')), f10);
    p.memo(QRectF(2.12, 208.76, 97.10, 26.72), r.observacoes, f10);

    // Closing physical stock per tank in the conciliation row, under the same ccTq titles as the
    // opening row.
    for (std::size_t k = 0; k < kTanques; ++k) {
        texto(p, 244.47, kTitulosFechamento[k], 22.49, r.ccTq[k], f10, Centro);
        numero(p, 250.03, kEstoquesFechamento[k], 22.23, m.tanqueF[k]);
    }
    // totalFechamento is printed twice: as item 7 and as the total of the conciliation row.
    numero(p, 250.03, 167.48, 21.43, r.totalFechamento, false);
    return p;
}

} // namespace rzt
