/*
 * Holds the database lookups and row adjustments around one movement row of the Dados table. Each
 * lookup is keyed by station, fuel and date and leaves out the row's own Codigo, so an edited row
 * never finds itself. The lookups find the prices of the latest earlier row, carry a tank's
 * closing figures into a new day's opening, and find another row of the same day. PreparaGravacao
 * runs Calcula on the row's stored values and collects the columns to write, and AplicaValores
 * puts them into the dataset's fields. Texts and checks for negative sales and repeated tank
 * numbers sit beside them.
 */
#include "movement/LancamentoDia.h"

#include "sql/Database.h"
#include "sql/Dataset.h"

#include <cmath>

namespace rzt {

namespace {

QString coluna(const char* prefixo, int i)
{
    // Columns are numbered from 1 while the arrays are 0-based, so coluna("TQ", 0) is "TQ1".
    return QLatin1String(prefixo) + QString::number(i + 1);
}

std::optional<double> numero(const sql::Dataset& d, const QString& nome)
{
    const QVariant v = d.value(nome);
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

void excluiAPropria(sql::Dataset& q, const ChaveLancamento& chave)
{
    // A row being inserted has no Codigo, so nothing is excluded.
    if (chave.codigo) q.addSql(QStringLiteral("AND Codigo <> ") + QString::number(*chave.codigo));
}

} // namespace

PrecosDoDia PrecosAnteriores(sql::Database& banco, const ChaveLancamento& chave)
{
    PrecosDoDia precos;
    // Without a complete key nothing is looked up and the empty PrecosDoDia is returned.
    if (!chave.completa()) return precos;
    sql::Dataset q(banco);
    q.addSql(QStringLiteral("SELECT Posto, Data, Combustivel, Valor_Acumulado, Preco_A, Preco_B"));
    q.addSql(QStringLiteral("FROM Dados"));
    q.addSql(QStringLiteral("WHERE Posto = ") + QString::number(*chave.posto));
    q.addSql(QStringLiteral("AND Combustivel = ") + QString::number(*chave.combustivel));
    q.addSql(QStringLiteral("AND Data <= :Data"));
    excluiAPropria(q, chave);
    q.addSql(QStringLiteral("ORDER BY Data DESC"));
    q.setParam(QStringLiteral("Data"), chave.data);
    q.open();
    if (q.isEmpty()) return precos;
    // The first row, the latest by date, supplies both prices, and a null price becomes 0.
    precos.precoA = Currency::fromDouble(numero(q, QStringLiteral("Preco_A")).value_or(0));
    precos.precoB = Currency::fromDouble(numero(q, QStringLiteral("Preco_B")).value_or(0));
    return precos;
}

ValoresLinha CarregaDiaAnterior(sql::Database& banco, const ChaveLancamento& chave, double tanque,
                                const QString& colunaAbertura)
{
    ValoresLinha valores;
    if (!chave.completa()) return valores;
    sql::Dataset q(banco);
    // Takes the latest row on or before the day that holds the tank in any of its six slots. Only
    // the date orders the rows.
    q.addSql(QStringLiteral("SELECT TOP 1 * FROM Dados"));
    q.addSql(QStringLiteral("WHERE (TQ1 = :Tanque OR TQ2 = :Tanque OR TQ3 = :Tanque OR TQ4 = :Tanque OR "
                            "TQ5 = :Tanque OR TQ6 = :Tanque)"));
    q.addSql(QStringLiteral("AND Combustivel = ") + QString::number(*chave.combustivel));
    q.addSql(QStringLiteral("AND Data <= :Lancto"));
    q.addSql(QStringLiteral("AND Posto = ") + QString::number(*chave.posto));
    excluiAPropria(q, chave);
    q.addSql(QStringLiteral("ORDER BY Data DESC"));
    q.setParam(QStringLiteral("Tanque"), tanque);
    q.setParam(QStringLiteral("Lancto"), chave.data);
    q.open();
    if (q.isEmpty()) return valores;

    for (int j = 0; j < kTanques; ++j) {
        // The closing stock of the first slot holding the tank becomes this row's opening stock
        // under colunaAbertura. A null slot never equals the tank.
        if (numero(q, coluna("TQ", j)) == tanque) {
            valores.insert(colunaAbertura, q.value(coluna("Tanque_F", j)));
            break;
        }
    }
    for (int i = 0; i < kBicos; ++i) {
        const QString tq = coluna("Vendas_TQ", i);
        const std::optional<double> fechamento = numero(q, coluna("Fechamento", i));
        // Only lines that draw from the tank and have a positive closing meter carry over. Their
        // closing becomes the opening of the same line, and the tank and nozzle number are copied:
        // a line closed at 1520 opens at 1520.
        if (numero(q, tq) != tanque || !fechamento || *fechamento <= 0) continue;
        valores.insert(coluna("Abertura", i), *fechamento);
        valores.insert(tq, q.value(tq));
        valores.insert(coluna("Vendas_BQ", i), q.value(coluna("Vendas_BQ", i)));
    }
    return valores;
}

std::optional<qint64> OutroLancamentoDoDia(sql::Database& banco, const ChaveLancamento& chave)
{
    if (!chave.completa()) return std::nullopt;
    sql::Dataset q(banco);
    q.addSql(QStringLiteral("SELECT TOP 1 Codigo FROM Dados"));
    q.addSql(QStringLiteral("WHERE Posto = ") + QString::number(*chave.posto));
    q.addSql(QStringLiteral("AND Combustivel = ") + QString::number(*chave.combustivel));
    q.addSql(QStringLiteral("AND Data = :Data"));
    excluiAPropria(q, chave);
    // Returns the lowest Codigo of another row with the same station, fuel and date, or empty when
    // there is none.
    q.addSql(QStringLiteral("ORDER BY Codigo"));
    q.setParam(QStringLiteral("Data"), chave.data);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return q.value(QStringLiteral("Codigo")).toLongLong();
}

QString MensagemDiaRepetido(const QString& posto, const QString& combustivel, const QDate& data)
{
    return QStringLiteral("Já existe um lançamento de %1 para o posto %2 e o combustível %3.\n"
                          "Cada dia tem um só lançamento por posto e combustível: procure-o e use Alterar.")
        .arg(data.toString(QStringLiteral("dd/MM/yyyy")), posto, combustivel);
}

std::optional<VendaNegativa> VendaNegativaDaLinha(const LinhaMovimento& linha, int i)
{
    const double venda = VendaBico(linha, i);
    // A zero sale does not count as negative.
    if (venda >= 0) return std::nullopt;
    return VendaNegativa{i, venda};
}

QString PerguntaVendaNegativa(const LinhaMovimento& linha, const VendaNegativa& venda)
{
    const int i = venda.linha;
    // Null opening and calibration values show as 0, and a null closing shows as "vazio". The line
    // number is shown counting from 1.
    const auto texto = [](const Nulavel& n) { return TextoGeral(n.value_or(0)); };
    const QString bico = linha.vendasBQ[i] ? QStringLiteral("O bico ") + TextoGeral(*linha.vendasBQ[i])
                                           : QStringLiteral("O bico sem número");
    return QStringLiteral("%1 (linha %2 de Volume Vendido) fica com venda negativa de %3 litros:\n"
                          "fechamento %4, abertura %5, aferições %6.\n"
                          "Confirma assim mesmo?")
        .arg(bico, QString::number(i + 1), TextoGeral(venda.venda),
             linha.fechamento[i] ? TextoGeral(*linha.fechamento[i]) : QStringLiteral("vazio"),
             texto(linha.abertura[i]), texto(linha.afericoes[i]));
}

bool TanqueRepetido(const std::array<Nulavel, kTanques>& tq, int slot, double tanque)
{
    // Empty slots never match. The slot itself is skipped, so a tank may keep its own number.
    for (int j = 0; j < kTanques; ++j)
        if (j != slot && tq[j] == tanque) return true;
    return false;
}

bool TanqueExiste(const std::array<Nulavel, kTanques>& tq, double tanque)
{
    for (const Nulavel& t : tq)
        if (t == tanque) return true;
    return false;
}

ValoresLinha AjustesDeGravacao(const LinhaMovimento& linha)
{
    ValoresLinha valores;
    for (int k = 0; k < kTanques; ++k)
        if (!linha.tanqueA[k]) valores.insert(coluna("Tanque_A", k), 0.0);
    for (int i = 0; i < kBicos; ++i) {
        const bool semTipo = linha.vendasPr[i].value_or(0) == 0;
        // Whole-number rounding of the meter with ties to even, so a meter of
        // 0,5 still counts as no reading.
        const bool comLeitura = std::nearbyint(linha.fechamento[i].value_or(0)) != 0;
        // A line with a reading and no price type (null or 0) is written as type 1, cash.
        if (semTipo && comLeitura) valores.insert(coluna("Vendas_Pr", i), 1);
    }
    return valores;
}

Gravacao PreparaGravacao(const LinhaMovimento& linha, EstadoLinha estado, FonteValorAcumulado& fonte,
                         const std::optional<Preenchimento>& preenchido)
{
    Gravacao g;
    // Calcula runs on edits built from the row itself and on blank figures, so the result depends
    // only on the stored values.
    const ResultadoCalculo r =
        Calcula(linha, EdicoesDaLinha(linha), estado, fonte, FigurasMovimento{}, preenchido);
    // On an error nothing is written; only the message and the column at fault are returned.
    if (r.erro) {
        g.erro = r.erro;
        g.campo = r.campoComErro;
        return g;
    }
    // The write-back is applied to a copy before the adjustments read it.
    LinhaMovimento gravada = linha;
    r.gravacao.aplicaEm(gravada);
    for (int k = 0; k < kTanques; ++k) {
        if (r.gravacao.tanqueF[k]) g.valores.insert(coluna("Tanque_F", k), *r.gravacao.tanqueF[k]);
        if (r.gravacao.tanqueP[k]) g.valores.insert(coluna("Tanque_P", k), *r.gravacao.tanqueP[k]);
    }
    if (r.gravacao.estoqueFech) g.valores.insert(QStringLiteral("Estoque_Fech"), *r.gravacao.estoqueFech);
    // Valor_Acumulado is always written, even when every write-back column is empty.
    g.valores.insert(QStringLiteral("Valor_Acumulado"), r.figuras.valorAcumulado.valor);
    // The adjustment columns (Tanque_A and Vendas_Pr) do not overlap the columns inserted above.
    g.valores.insert(AjustesDeGravacao(gravada));
    return g;
}

void AplicaValores(const ValoresLinha& valores, sql::Dataset& dados)
{
    for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) {
        sql::Field f = dados.field(it.key());
        // A null value clears the field instead of setting it.
        if (it.value().isNull())
            f.clear();
        else
            f.setValue(it.value());
    }
}

QString FormataTanque(double valor)
{
    QString inteiro = FormataInteiro(valor);
    const bool negativo = inteiro.startsWith(QLatin1Char('-'));
    if (negativo) inteiro.remove(0, 1);
    // Inserts points every three digits from the right, and a negative value shows in parentheses.
    // -1234,6 rounds to -1235 and shows as "(1.235)".
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return negativo ? QLatin1Char('(') + inteiro + QLatin1Char(')') : inteiro;
}

} // namespace rzt
