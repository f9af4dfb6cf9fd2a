/*
 * Connects the movement calculations to the Dados table. ValorAcumuladoBanco answers the
 * accumulated-value lookups by building the qryLancamentos statement for the same day or for
 * earlier days of the month, running it and taking its last row. LeLinhaMovimento copies the
 * dataset's current row into a LinhaMovimento, keeping each null column as an empty value.
 * AplicaGravacao writes back only the recomputed values that are present, and EstadoDe maps the
 * dataset state to EstadoLinha. Slot columns are named by a prefix plus the 1-based slot.
 */
#include "movement/MovimentoBanco.h"

#include "sql/Database.h"
#include "sql/Dataset.h"

namespace rzt {

namespace {

// Chooses which of the two statement forms montaConsulta builds.
enum class Dia { Mesmo, Anterior };

// qryLancamentos as the entry window has always run it; the extra blank
// after SELECT in the same-day form is part of its text.
void montaConsulta(sql::Dataset& q, const ConsultaAcumulado& c, Dia dia)
{
    q.clearSql();
    q.addSql(
        dia == Dia::Mesmo
            ? QStringLiteral("SELECT  Posto, Data, Combustivel, Valor_Acumulado, Preco_A, Preco_B From Dados")
            : QStringLiteral(
                  "SELECT Posto, Data, Combustivel, Valor_Acumulado, Preco_A, Preco_B From Dados"));
    q.addSql(QStringLiteral("WHERE Posto = ") + QString::number(c.posto));
    q.addSql(QStringLiteral("AND Combustivel = ") + QString::number(c.combustivel));
    // Only a stored row of the same day is bounded by Codigo. A row being inserted has no Codigo
    // yet, so every row already on that day counts as earlier.
    const bool comCodigo = dia == Dia::Mesmo && !c.inserindo;
    if (dia == Dia::Mesmo) {
        q.addSql(QStringLiteral("AND Data = cDate(:Data)"));
        // Rows with a lower Codigo are the ones created before this row on the same day.
        if (comCodigo) q.addSql(QStringLiteral("AND Codigo < :Codigo"));
    } else {
        q.addSql(QStringLiteral("AND Data < cDate(:Data)"));
    }
    // Month and year keep both forms inside the day's month. On the first day of a month, the
    // earlier-day form therefore finds nothing.
    q.addSql(QStringLiteral("AND Month(Data) = :Mes"));
    q.addSql(QStringLiteral("AND Year(Data) = :Ano"));
    // Ordering by date and then Codigo makes the last row of the result the latest one, which is
    // the one ultimo reads.
    q.addSql(QStringLiteral("Order by Data, Codigo"));

    q.setParam(QStringLiteral("Data"), c.data);
    q.setParam(QStringLiteral("Mes"), c.data.month());
    q.setParam(QStringLiteral("Ano"), c.data.year());
    // A row in edit without a Codigo binds a null value.
    if (comCodigo) q.setParam(QStringLiteral("Codigo"), c.codigo ? QVariant(*c.codigo) : QVariant());
}

std::optional<LancamentoAnterior> ultimo(sql::Database& banco, const ConsultaAcumulado& c, Dia dia)
{
    sql::Dataset q(banco);
    montaConsulta(q, c, dia);
    q.open();
    // No earlier row in the month gives no result, not a zero result.
    if (q.isEmpty()) return std::nullopt;
    q.last();
    LancamentoAnterior r;
    r.data = q.value(QStringLiteral("Data")).toDate();
    const QVariant acumulado = q.value(QStringLiteral("Valor_Acumulado"));
    // A null accumulated value leaves valorAcumulado empty, so a caller can tell it from a stored
    // 0.
    if (!acumulado.isNull()) r.valorAcumulado = acumulado.toDouble();
    return r;
}

// A null column becomes an empty Nulavel; any other value is read as a double.
Nulavel numero(const sql::Dataset& d, const QString& coluna)
{
    const QVariant v = d.value(coluna);
    return v.isNull() ? Nulavel() : Nulavel(v.toDouble());
}

// Slot i is 0-based and columns are 1-based: prefix "TQ" with i = 0 gives "TQ1".
QString coluna(const char* prefixo, int i)
{
    return QLatin1String(prefixo) + QString::number(i + 1);
}

// Reads columns prefix1 to prefixN, with N taken from the destination array, into the slots in
// order.
template <std::size_t N>
void leArray(const sql::Dataset& d, const char* prefixo, std::array<Nulavel, N>& destino)
{
    for (std::size_t i = 0; i < N; ++i)
        destino[i] = numero(d, coluna(prefixo, int(i)));
}

} // namespace

ValorAcumuladoBanco::ValorAcumuladoBanco(sql::Database& banco) : m_banco(banco) {}

std::optional<LancamentoAnterior> ValorAcumuladoBanco::ultimoDoMesmoDia(const ConsultaAcumulado& consulta)
{
    return ultimo(m_banco, consulta, Dia::Mesmo);
}

std::optional<LancamentoAnterior> ValorAcumuladoBanco::ultimoDeDiaAnterior(const ConsultaAcumulado& consulta)
{
    return ultimo(m_banco, consulta, Dia::Anterior);
}

// Keys left null in the row stay empty. A null or unreadable Data gives an invalid QDate.
LinhaMovimento LeLinhaMovimento(const sql::Dataset& d)
{
    LinhaMovimento l;
    const QVariant codigo = d.value(QStringLiteral("Codigo"));
    if (!codigo.isNull()) l.codigo = codigo.toLongLong();
    const QVariant posto = d.value(QStringLiteral("Posto"));
    if (!posto.isNull()) l.posto = posto.toInt();
    const QVariant combustivel = d.value(QStringLiteral("Combustivel"));
    if (!combustivel.isNull()) l.combustivel = combustivel.toInt();
    l.data = d.value(QStringLiteral("Data")).toDate();
    // A price is converted to Currency only when the column is not null; otherwise the field keeps
    // its default.
    for (auto [nome, destino] : {std::pair{"Preco_A", &l.precoA}, std::pair{"Preco_B", &l.precoB}}) {
        const Nulavel preco = numero(d, QLatin1String(nome));
        if (preco) *destino = Currency::fromDouble(*preco);
    }
    leArray(d, "TQ", l.tq);
    leArray(d, "Tanque_A", l.tanqueA);
    leArray(d, "Tanque_F", l.tanqueF);
    leArray(d, "Tanque_P", l.tanqueP);
    leArray(d, "Vol_Rec", l.volRec);
    leArray(d, "Tanq_Rec", l.tanqRec);
    leArray(d, "Vendas_TQ", l.vendasTQ);
    leArray(d, "Vendas_BQ", l.vendasBQ);
    leArray(d, "Vendas_Pr", l.vendasPr);
    leArray(d, "Abertura", l.abertura);
    leArray(d, "Fechamento", l.fechamento);
    leArray(d, "Afericoes", l.afericoes);
    l.estoqueFech = numero(d, QStringLiteral("Estoque_Fech"));
    l.valorAcumulado = numero(d, QStringLiteral("Valor_Acumulado"));
    return l;
}

// Writes only the values the recomputation produced; a slot without a value leaves its column as
// it is.
void AplicaGravacao(const GravacaoMovimento& g, sql::Dataset& d)
{
    for (int k = 0; k < kTanques; ++k) {
        if (g.tanqueF[k]) d.field(coluna("Tanque_F", k)).setValue(*g.tanqueF[k]);
        if (g.tanqueP[k]) d.field(coluna("Tanque_P", k)).setValue(*g.tanqueP[k]);
    }
    if (g.estoqueFech) d.field(QStringLiteral("Estoque_Fech")).setValue(*g.estoqueFech);
}

// Every state other than edit and insert counts as browsing.
EstadoLinha EstadoDe(const sql::Dataset& d)
{
    switch (d.state()) {
    case sql::DatasetState::Edit:
        return EstadoLinha::Editando;
    case sql::DatasetState::Insert:
        return EstadoLinha::Inserindo;
    default:
        return EstadoLinha::Navegando;
    }
}

} // namespace rzt
