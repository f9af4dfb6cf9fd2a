/*
 * Builds each report's query text, runs it for the selection's station and period, and reads its
 * rows into the plain structs the layouts print from. PreparaRelatorio is the path a run takes. It
 * refuses a missing station, opens the query through AbreRelatorio (which writes LinhasRelatorio's
 * lines and binds Posto, DataIni and DataFim), refuses an empty result with a message, then lets
 * LeRelatorio copy every row. Columns are looked up by name before any row is read, and a missing
 * one throws. SelecaoDosCodigos builds the same selection from codes, taking the texts from the
 * data module's lookup lists.
 */
#include "reports/Relatorios.h"

#include "core/Messages.h"
#include "data/DataModule.h"
#include "printing/Livro.h"
#include "sql/Dataset.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace rzt {

bool SelecaoRelatorio::todosCombustiveis() const
{
    // Decided by the fuel box's text alone, not by the `combustivel` code.
    return textoCombustivel == kTodosCombustiveis;
}

namespace {

// The fuel's description for the station's state.
QString descrCombustivel(qint64 posto)
{
    // The station's code is written into the text as a number. A station in state 'GO' gets the
    // product's DescrGo, any other gets Descricao.
    return QStringLiteral("IIF((SELECT TOP 1 Estado FROM RZT WHERE Codigo = %1) = 'GO', PR.DescrGo, "
                          "PR.Descricao) AS DescrCombustivel")
        .arg(posto);
}

// Litres sold through nozzle n: closing minus opening minus calibration,
// each null read as 0.
QString vendaDoBico(int n)
{
    // For n = 3, each of Fechamento3, Abertura3 and Afericoes3 is read as 0 when null before
    // subtracting.
    return QStringLiteral("(IIF(ISNULL(Fechamento%1), 0, Fechamento%1) - IIF(ISNULL(Abertura%1), 0, Abertura%1) - "
                          "IIF(ISNULL(Afericoes%1), 0, Afericoes%1))")
        .arg(n);
}

// The nine nozzles' terms, one a line, joined by " +" at the line ends;
// the first line opens a parenthesis and the last one closes it before `fim`.
void somaDosBicos(QStringList& l, const std::function<QString(int)>& termo, const QString& fim)
{
    // Gives kBicos lines: the first starts with "(", each but the last ends with " +", and the
    // last ends with ")" followed by `fim`.
    for (int n = 1; n <= kBicos; ++n) {
        const QString inicio = n == 1 ? QStringLiteral("(") : QString();
        l << inicio + termo(n) + (n < kBicos ? QStringLiteral(" +") : QStringLiteral(")") + fim);
    }
}

// The selection and the order, closing every report's query; `d` is the
// prefix of the movement columns ("D." or none).
void selecaoEOrdem(QStringList& l, const QString& d, std::optional<int> combustivel, const QString& ordem)
{
    // The station and dates are parameters. The fuel code, when given, is written into the text as
    // an integer.
    l << QStringLiteral("WHERE %1Posto = :Posto").arg(d);
    if (combustivel) l << QStringLiteral("AND %1Combustivel = %2").arg(d).arg(*combustivel);
    l << QStringLiteral("AND %1Data BETWEEN :DataIni AND :DataFim").arg(d) << QStringLiteral("ORDER BY ") + ordem;
}

QStringList linhasSaldo(qint64 posto, std::optional<int> combustivel)
{
    QStringList l;
    // Total is a plain sum in SQL, so one null stock makes the whole total null.
    l << QStringLiteral("SELECT P.Nome, PR.Descricao, D.Data, D.Tanque_A1, D.Tanque_A2, D.Tanque_A3, D.Tanque_A4, "
                        "D.Tanque_A5, D.Tanque_A6,")
      << QStringLiteral("D.TQ1, D.TQ2, D.TQ3, D.TQ4, D.TQ5, D.TQ6,")
      << QStringLiteral("(D.Tanque_A1 + D.Tanque_A2 + D.Tanque_A3 + D.Tanque_A4 + D.Tanque_A5 + D.Tanque_A6) AS "
                        "Total,")
      << descrCombustivel(posto)
      << QStringLiteral("FROM ((Dados D LEFT JOIN Produtos PR ON PR.Codigo = D.Combustivel) ")
      << QStringLiteral("LEFT JOIN RZT P ON D.Posto = P.Codigo)");
    selecaoEOrdem(l, QStringLiteral("D."), combustivel, QStringLiteral("PR.Descricao, D.Data"));
    return l;
}

QStringList linhasVendas(qint64 posto, std::optional<int> combustivel)
{
    QStringList l;
    l << QStringLiteral("SELECT P.Nome, PR.Descricao, Data,")
      << QLatin1Char(' ') + descrCombustivel(posto) + QStringLiteral(", ");
    somaDosBicos(l, vendaDoBico, QStringLiteral(" As Fechamento,"));
    l << QStringLiteral("Valor_Acumulado,");
    somaDosBicos(
        l,
        [](int n) {
            // Each nozzle's litres are priced at Preco_A when its Vendas_Pr flag is 1, otherwise
            // at Preco_B.
            return QStringLiteral("IIF(Vendas_Pr%1 = 1, %2 * Preco_A, %2 * Preco_B)").arg(n).arg(vendaDoBico(n));
        },
        QStringLiteral("  AS ValorTotal"));
    l << QStringLiteral("FROM (Dados D LEFT JOIN RZT P On D.Posto = P.Codigo)")
      << QStringLiteral("LEFT JOIN Produtos PR ON D.Combustivel = PR.Codigo");
    selecaoEOrdem(l, QString(), combustivel, QStringLiteral("D.Combustivel, D.Data"));
    return l;
}

QStringList linhasRecebimentos(qint64 posto, std::optional<int> combustivel)
{
    QStringList l;
    l << QStringLiteral("SELECT Posto, P.Nome, Data, Combustivel, NF, DescNF, Tanque, Vol,") << descrCombustivel(posto)
      << QStringLiteral("FROM ( (");
    // Each movement row holds kNotas invoice slots. One SELECT per slot, joined by UNION ALL,
    // turns them into one row per invoice, keeping only slots with a received volume above 0.
    for (int k = 1; k <= kNotas; ++k) {
        l << QStringLiteral("SELECT Posto, Data, Combustivel, NF%1 AS NF, DescNF%1 AS DescNF, Tanq_Rec%1 AS Tanque, "
                            "Vol_Rec%1 AS Vol FROM DADOS")
                 .arg(k)
          << QStringLiteral("WHERE Vol_Rec%1 > 0").arg(k);
        if (k < kNotas) l << QStringLiteral("UNION ALL");
    }
    l << QStringLiteral(") AS D LEFT JOIN RZT P On D.Posto = P.Codigo)")
      << QStringLiteral("LEFT JOIN Produtos PR ON D.Combustivel = PR.Codigo");
    // Unlike the other two reports, the ORDER BY names the unprefixed columns of the union.
    selecaoEOrdem(l, QString(), combustivel, QStringLiteral("Posto, PR.Descricao, Data"));
    return l;
}

Nulavel numero(sql::Dataset& q, int coluna)
{
    const QVariant v = q.field(coluna).value();
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

// A Currency column of the query holds ten-thousandths.
Nulavel moeda(sql::Dataset& q, int coluna)
{
    const Nulavel v = numero(q, coluna);
    if (!v) return v;
    // The same rounding as the layouts' comoMoeda, so row values and group sums agree.
    return std::round(*v * 10000.0) / 10000.0;
}

// Column indices looked up once for the open query.
struct Colunas
{
    explicit Colunas(const sql::Dataset& q) : m_q(q) {}
    // Throws std::logic_error when the query has no such column, rather than reading the wrong
    // field. It keeps a reference, so the Dataset must outlive it.
    int operator()(const QString& nome) const
    {
        const int i = m_q.fieldIndex(nome);
        if (i < 0) throw std::logic_error("report query without column " + nome.toStdString());
        return i;
    }
    const sql::Dataset& m_q;
};

} // namespace

// Receipts leave the switch and return below it, so every kind returns a query.
QStringList LinhasRelatorio(TipoRelatorio tipo, qint64 posto, std::optional<int> combustivel)
{
    switch (tipo) {
    case TipoRelatorio::Saldo:
        return linhasSaldo(posto, combustivel);
    case TipoRelatorio::Vendas:
        return linhasVendas(posto, combustivel);
    case TipoRelatorio::Recebimentos:
        break;
    }
    return linhasRecebimentos(posto, combustivel);
}

void AbreRelatorio(sql::Dataset& qr, TipoRelatorio tipo, const SelecaoRelatorio& s)
{
    // Closed and cleared first, so the lines replace the previous run's text rather than adding to
    // it.
    qr.close();
    qr.clearSql();
    // All fuels means no fuel filter in the query.
    const std::optional<int> combustivel = s.todosCombustiveis() ? std::nullopt : std::optional<int>(s.combustivel);
    for (const QString& linha : LinhasRelatorio(tipo, s.posto.value_or(0), combustivel))
        qr.addSql(linha);
    // PreparaRelatorio refuses a selection without a station before calling this, so the 0
    // fallback is not bound on that path.
    qr.setParam(QStringLiteral("Posto"), s.posto.value_or(0));
    qr.setParam(QStringLiteral("DataIni"), s.dataInicial);
    qr.setParam(QStringLiteral("DataFim"), s.dataFinal);
    qr.prepare();
    qr.open();
}

LinhasDoRelatorio LeRelatorio(sql::Dataset& q, TipoRelatorio tipo)
{
    // The shared columns are looked up before the switch, so a missing one throws before any row
    // is read.
    const Colunas c(q);
    const auto texto = [&q](int i) { return q.field(i).asString(); };
    const auto data = [&q](int i) { return q.field(i).asDate(); };
    const int nome = c(QStringLiteral("Nome")), descr = c(QStringLiteral("DescrCombustivel")),
              dia = c(QStringLiteral("Data"));
    switch (tipo) {
    case TipoRelatorio::Saldo: {
        const int descricao = c(QStringLiteral("Descricao")), total = c(QStringLiteral("Total"));
        std::array<int, 6> tq{}, tanque{};
        for (int k = 0; k < 6; ++k) {
            tq[k] = c(QStringLiteral("TQ%1").arg(k + 1));
            tanque[k] = c(QStringLiteral("Tanque_A%1").arg(k + 1));
        }
        LinhasSaldo linhas;
        // Reads from the first row wherever the cursor was left.
        for (q.first(); !q.eof(); q.next()) {
            // The stocks and their total go through moeda, which rounds them; the tank numbers are
            // read as plain numbers.
            LinhaSaldo l{texto(nome), texto(descricao), texto(descr), data(dia), {}, {}, moeda(q, total)};
            for (int k = 0; k < 6; ++k) {
                l.TQ[k] = numero(q, tq[k]);
                l.Tanque_A[k] = moeda(q, tanque[k]);
            }
            linhas.push_back(std::move(l));
        }
        return linhas;
    }
    case TipoRelatorio::Vendas: {
        const int descricao = c(QStringLiteral("Descricao")), litros = c(QStringLiteral("Fechamento")),
                  valor = c(QStringLiteral("ValorTotal")), acumulado = c(QStringLiteral("Valor_Acumulado"));
        LinhasVenda linhas;
        for (q.first(); !q.eof(); q.next())
            linhas.push_back({texto(nome), texto(descricao), texto(descr), data(dia), moeda(q, litros),
                              numero(q, valor), moeda(q, acumulado)});
        return linhas;
    }
    case TipoRelatorio::Recebimentos:
        break;
    }
    const int posto = c(QStringLiteral("Posto")), combustivel = c(QStringLiteral("Combustivel")),
              nf = c(QStringLiteral("NF")), descNF = c(QStringLiteral("DescNF")), tanque = c(QStringLiteral("Tanque")),
              vol = c(QStringLiteral("Vol"));
    LinhasRecebimento linhas;
    for (q.first(); !q.eof(); q.next()) {
        LinhaRecebimento l;
        l.Posto = q.field(posto).asInteger();
        l.Nome = texto(nome);
        l.DescrCombustivel = texto(descr);
        l.NF = texto(nf);
        l.DescNF = texto(descNF);
        l.Data = data(dia);
        // Narrowed to int, the type novoGrupo compares.
        l.Combustivel = int(q.field(combustivel).asInteger());
        l.Tanque = numero(q, tanque);
        l.Vol = numero(q, vol);
        linhas.push_back(std::move(l));
    }
    return linhas;
}

std::optional<LinhasDoRelatorio> PreparaRelatorio(sql::Dataset& qr, TipoRelatorio tipo, const SelecaoRelatorio& s)
{
    // Both the key and the shown text are needed; either one missing shows the message and gives
    // nothing.
    if (!s.posto || s.textoPosto.isEmpty()) {
        showMessage(QStringLiteral("Não foi selecionado nenhum posto!"), QStringLiteral("Erro!"),
                    MessageIcon::Information);
        return std::nullopt;
    }
    AbreRelatorio(qr, tipo, s);
    // An empty result shows its own message, so the layouts are never built without rows.
    if (qr.isEmpty()) {
        showMessage(QStringLiteral("Não existem dados para o período informado!"), QStringLiteral("Atenção!"),
                    MessageIcon::Information);
        return std::nullopt;
    }
    return LeRelatorio(qr, tipo);
}

namespace {

// The text the lookup list shows for the key, or empty when it has none.
QString textoDaLista(sql::Dataset& lista, const QString& campo, qint64 codigo)
{
    // The list is opened, then scanned in order. The first row with the key gives the text, and an
    // empty string means no row matched.
    TdmPrincipal::abre(lista);
    for (lista.first(); !lista.eof(); lista.next())
        if (lista.value(QStringLiteral("Codigo")).toLongLong() == codigo) return lista.value(campo).toString();
    return QString();
}

} // namespace

std::optional<SelecaoRelatorio> SelecaoDosCodigos(TdmPrincipal& dm, qint64 posto, int combustivel,
                                                  const QDate& dataInicial, const QDate& dataFinal)
{
    SelecaoRelatorio s;
    s.posto = posto;
    s.textoPosto = textoDaLista(dm.qrPostos(), QStringLiteral("Posto"), posto);
    s.combustivel = combustivel;
    // The fuel list's text column depends on the station, through CampoCombustivel.
    s.textoCombustivel = textoDaLista(dm.qrPesqCombustiveis(), dm.CampoCombustivel(posto), combustivel);
    s.dataInicial = dataInicial;
    s.dataFinal = dataFinal;
    // Only a missing fuel gives nothing. A missing station leaves textoPosto empty, and
    // PreparaRelatorio then refuses it.
    if (s.textoCombustivel.isEmpty()) return std::nullopt;
    return s;
}

} // namespace rzt
