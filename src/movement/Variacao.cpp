/*
 * Reads the variation limit from the settings and applies the limit rule to one figure. For a
 * stored row it builds the fuel-day variation and one variation per distinct tank, and
 * VariacoesDoPeriodo runs each row of a period through that. The day's figures come from Calcula
 * in browsing state, with no accumulated-value source. The tank figures come from CalculaTanques
 * and CalculaPerdasTanques. The text functions turn results into the command-line list line and
 * the entry window's tooltip and questions.
 */
#include "movement/Variacao.h"

#include "core/Settings.h"
#include "movement/MovimentoBanco.h"
#include "sql/Dataset.h"

#include <cmath>

namespace rzt {

namespace {

// Settings section that holds both the Limite and the Base keys.
const QString kSecao = QStringLiteral("Variacao");

// A stored row's figures need no accumulated value of the month.
class SemValorAcumulado : public FonteValorAcumulado
{
public:
    // Never finds an earlier row, so Calcula gets no accumulated value from the database.
    std::optional<LancamentoAnterior> ultimoDoMesmoDia(const ConsultaAcumulado&) override { return {}; }
    std::optional<LancamentoAnterior> ultimoDeDiaAnterior(const ConsultaAcumulado&) override { return {}; }
};

// Percentages differ from the limit only beyond the precision of the figures
// they come from: 6 litres of 1 000 are exactly 0,6 %, not a hair more.
constexpr double kFolga = 1e-9;

// A point becomes the decimal comma only when the text has no comma: "0.6" reads as "0,6", while
// "1.000,5" stays as typed.
QString numeroDoTexto(QString texto)
{
    texto = texto.trimmed();
    if (!texto.contains(QLatin1Char(','))) texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return texto;
}

} // namespace

LimiteVariacao LeLimiteVariacao()
{
    LimiteVariacao l;
    const QString limite = numeroDoTexto(Settings::read(kSecao, QStringLiteral("Limite")));
    // A blank, unreadable, infinite or non-positive value keeps the default of 0.6.
    if (const std::optional<double> n = TextoVazio(limite) ? std::nullopt : LeNumero(limite);
        n && std::isfinite(*n) && *n > 0)
        l.percentual = *n;
    // The comparison ignores case and the blanks around the value, so " Abertura " also selects
    // the opening stock.
    if (Settings::read(kSecao, QStringLiteral("Base")).trimmed().compare(QLatin1String("abertura"),
                                                                        Qt::CaseInsensitive) == 0)
        l.base = BaseVariacao::EstoqueAbertura;
    return l;
}

QString TextoLimite(const LimiteVariacao& limite)
{
    return TextoGeral(limite.percentual) + QStringLiteral(" %");
}

QString NomeDaBase(BaseVariacao base)
{
    return base == BaseVariacao::EstoqueAbertura ? QStringLiteral("estoque de abertura")
                                                 : QStringLiteral("volume disponível");
}

// The checks run in order: no measurement first, then no base, then the percentage. For example,
// -7 litres over a base of 1000 gives -0.7 %, and 0.7 - 0.6 exceeds kFolga, so the result is above
// the limit.
Variacao AvaliaVariacao(double litros, double base, bool medido, const LimiteVariacao& limite)
{
    Variacao v;
    v.litros = litros;
    v.base = base;
    if (!medido) {
        v.situacao = SituacaoVariacao::SemFechamento;
    } else if (!(base > 0)) {
        v.situacao = SituacaoVariacao::SemBase;
    } else {
        v.percentual = litros / base * 100;
        v.situacao = std::abs(*v.percentual) - limite.percentual > kFolga ? SituacaoVariacao::AcimaDoLimite
                                                                          : SituacaoVariacao::DentroDoLimite;
    }
    return v;
}

Variacao VariacaoDasFiguras(const FigurasMovimento& f, const LimiteVariacao& limite)
{
    const double base =
        limite.base == BaseVariacao::EstoqueAbertura ? f.abertura.valor : f.volumeDisponivel.valor;
    // A day counts as measured exactly when the text of item 7 is not empty.
    return AvaliaVariacao(f.perdas.valor, base, !TextoVazio(f.estoqueFech.texto), limite);
}

VariacaoLancamento VariacaoDoLancamento(const LinhaMovimento& linha, const LimiteVariacao& limite)
{
    VariacaoLancamento r;
    // A row with no Codigo or no fuel reports 0.
    r.codigo = linha.codigo.value_or(0);
    r.data = linha.data;
    r.combustivel = linha.combustivel.value_or(0);

    SemValorAcumulado semAcumulado;
    EdicoesMovimento edicoes = EdicoesDaLinha(linha);
    // The value of sales does not enter the losses and gains: a row stored
    // without prices still has them.
    for (QString* preco : {&edicoes.precoVista, &edicoes.precoPrazo})
        if (TextoVazio(*preco)) *preco = QStringLiteral("0");
    // Browsing state with empty previous figures and no earlier fill-in, so the result depends on
    // the stored row alone.
    const ResultadoCalculo calculo =
        Calcula(linha, edicoes, EstadoLinha::Navegando, semAcumulado, FigurasMovimento{});
    // A row whose figures cannot be computed has nothing to compare.
    r.dia = calculo.erro ? AvaliaVariacao(0, 0, false, limite) : VariacaoDasFiguras(calculo.figuras, limite);

    const EstoqueTanques tanques = CalculaTanques(linha);
    std::array<Nulavel, kTanques> livroMenosMedido{};
    bool perdasTanques = true;
    // A closing-stock text that is not a number throws. No tank of the row then counts as
    // measured.
    try {
        CalculaPerdasTanques(tanques.figuras, edicoes.fechamentoTanque, livroMenosMedido);
    } catch (const ErroNumero&) {
        perdasTanques = false;
    }
    for (int k = 0; k < kTanques; ++k) {
        if (!linha.tq[k]) continue;
        const int numero = int(*linha.tq[k]);
        bool repetido = false;
        // Only the first slot holding a tank number is reported. Later slots with the same number
        // are skipped.
        for (int j = 0; j < k; ++j)
            repetido = repetido || (linha.tq[j] && *linha.tq[j] == *linha.tq[k]);
        if (repetido) continue;
        const double base = limite.base == BaseVariacao::EstoqueAbertura ? AberturaTanque(linha, k)
                                                                         : DisponivelTanque(linha, k);
        const bool medido = perdasTanques && linha.tanqueF[k].has_value();
        // The negation turns book minus measured into measured minus book, so a negative value is
        // a loss.
        const double litros = medido ? -livroMenosMedido[k].value_or(0) : 0;
        // Turns the negative zero that the negation can produce into plain 0.
        r.tanques.push_back({numero, AvaliaVariacao(litros == 0 ? 0 : litros, base, medido, limite)});
    }
    return r;
}

std::vector<VariacaoLancamento> VariacoesDoPeriodo(sql::Database& banco, const SelecaoVariacoes& s,
                                                   const LimiteVariacao& limite)
{
    sql::Dataset q(banco);
    q.addSql(QStringLiteral("SELECT * FROM Dados"));
    q.addSql(QStringLiteral("WHERE Posto = ") + QString::number(s.posto));
    // A fuel of 0 adds no fuel condition, so every fuel of the station is listed.
    if (s.combustivel != 0) q.addSql(QStringLiteral("AND Combustivel = ") + QString::number(s.combustivel));
    q.addSql(QStringLiteral("AND Data BETWEEN :Ini AND :Fim"));
    q.addSql(QStringLiteral("ORDER BY Data, Combustivel, Codigo"));
    q.setParam(QStringLiteral("Ini"), s.de);
    q.setParam(QStringLiteral("Fim"), s.ate);
    q.open();
    std::vector<VariacaoLancamento> r;
    // Each row is read and evaluated in the statement's order: date, fuel, then Codigo.
    for (q.first(); !q.eof(); q.next())
        r.push_back(VariacaoDoLancamento(LeLinhaMovimento(q), limite));
    return r;
}

QString TextoLitros(double litros)
{
    // Passing through Currency rounds the litres to its four decimals before they are formatted.
    return TextoMoeda(Currency::fromDouble(litros));
}

QString TextoPercentual(const Variacao& v)
{
    return v.percentual ? FormataDuasCasas(*v.percentual) : QString();
}

QString LinhaVariacao(const VariacaoLancamento& v)
{
    // The date is written as dd/MM/yyyy. The percentage column is empty for a day without a
    // percentage.
    return QStringList{v.data.toString(QStringLiteral("dd/MM/yyyy")), QString::number(v.combustivel), TextoLitros(v.dia.litros),
                       TextoPercentual(v.dia)}
        .join(QLatin1Char('\t'));
}

namespace {

// The sign chooses Perda or Sobra, and the litres and percentage are shown as magnitudes: -7
// litres reads as a Perda of 7 litres. A missing percentage is written as 0.
QString descricao(const Variacao& v, const LimiteVariacao& limite)
{
    return QStringLiteral("%1 de %2 litros: %3 % do %4, acima do limite de %5.")
        .arg(v.litros < 0 ? QStringLiteral("Perda") : QStringLiteral("Sobra"), TextoLitros(std::abs(v.litros)),
             FormataDuasCasas(std::abs(v.percentual.value_or(0))), NomeDaBase(limite.base), TextoLimite(limite));
}

// Shared by the tooltip and the question asked before saving.
const QString kExigencia =
    QStringLiteral("A variação deve ser registrada no livro e a sua causa investigada imediatamente: "
                   "um vazamento agride o meio ambiente e é multado.");

} // namespace

// The tooltip beside item 8: the description and the requirement, separated by one line break.
QString DicaVariacao(const Variacao& v, const LimiteVariacao& limite)
{
    return descricao(v, limite) + QLatin1Char('\n') + kExigencia;
}

// Adds the request for a remark. The entry window treats a Yes to this question as going to the
// remarks.
QString PerguntaObservacaoVariacao(const Variacao& v, const LimiteVariacao& limite)
{
    return descricao(v, limite) + QStringLiteral("\n\n") + kExigencia +
           QStringLiteral("\n\nEscreva nas Observações a causa encontrada ou as providências tomadas."
                          "\n\nDeseja escrever a observação agora?");
}

QString ConfirmaSemObservacaoVariacao()
{
    return QStringLiteral("Gravar o lançamento sem observação sobre a variação do estoque?");
}

} // namespace rzt
