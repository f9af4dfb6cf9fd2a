#include "movement/LancamentoDia.h"

#include "sql/Database.h"
#include "sql/Dataset.h"

#include <cmath>

namespace rzt {

namespace {

QString coluna(const char* prefixo, int i)
{
    return QLatin1String(prefixo) + QString::number(i + 1);
}

std::optional<double> numero(const sql::Dataset& d, const QString& nome)
{
    const QVariant v = d.value(nome);
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

} // namespace

PrecosDoDia PrecosAnteriores(sql::Database& banco, const ChaveLancamento& chave)
{
    PrecosDoDia precos;
    if (!chave.completa()) return precos;
    sql::Dataset q(banco);
    q.addSql(QStringLiteral("SELECT Posto, Data, Combustivel, Valor_Acumulado, Preco_A, Preco_B"));
    q.addSql(QStringLiteral("FROM Dados"));
    q.addSql(QStringLiteral("WHERE Posto = ") + QString::number(*chave.posto));
    q.addSql(QStringLiteral("AND Combustivel = ") + QString::number(*chave.combustivel));
    q.addSql(QStringLiteral("AND Data <= :Data"));
    q.addSql(QStringLiteral("ORDER BY Data DESC"));
    q.setParam(QStringLiteral("Data"), chave.data);
    q.open();
    if (q.isEmpty()) return precos;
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
    q.addSql(QStringLiteral("SELECT TOP 1 * FROM Dados"));
    q.addSql(QStringLiteral("WHERE (TQ1 = :Tanque OR TQ2 = :Tanque OR TQ3 = :Tanque OR TQ4 = :Tanque OR "
                            "TQ5 = :Tanque OR TQ6 = :Tanque)"));
    q.addSql(QStringLiteral("AND Combustivel = ") + QString::number(*chave.combustivel));
    q.addSql(QStringLiteral("AND Data <= :Lancto"));
    q.addSql(QStringLiteral("AND Posto = ") + QString::number(*chave.posto));
    q.addSql(QStringLiteral("ORDER BY Data DESC"));
    q.setParam(QStringLiteral("Tanque"), tanque);
    q.setParam(QStringLiteral("Lancto"), chave.data);
    q.open();
    if (q.isEmpty()) return valores;

    for (int j = 0; j < kTanques; ++j) {
        if (numero(q, coluna("TQ", j)) == tanque) {
            valores.insert(colunaAbertura, q.value(coluna("Tanque_F", j)));
            break;
        }
    }
    for (int i = 0; i < kBicos; ++i) {
        const QString tq = coluna("Vendas_TQ", i);
        const std::optional<double> fechamento = numero(q, coluna("Fechamento", i));
        if (numero(q, tq) != tanque || !fechamento || *fechamento <= 0) continue;
        valores.insert(coluna("Abertura", i), *fechamento);
        valores.insert(tq, q.value(tq));
        valores.insert(coluna("Vendas_BQ", i), q.value(coluna("Vendas_BQ", i)));
    }
    return valores;
}

bool TanqueRepetido(const std::array<Nulavel, kTanques>& tq, int slot, double tanque)
{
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
        if (semTipo && comLeitura) valores.insert(coluna("Vendas_Pr", i), 1);
    }
    return valores;
}

void AplicaValores(const ValoresLinha& valores, sql::Dataset& dados)
{
    for (auto it = valores.constBegin(); it != valores.constEnd(); ++it) {
        sql::Field f = dados.field(it.key());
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
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    return negativo ? QLatin1Char('(') + inteiro + QLatin1Char(')') : inteiro;
}

} // namespace rzt
