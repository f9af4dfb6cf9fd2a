#pragma once

// The three summary reports over a period for one station and one fuel or
// all of them: fuel balance (the tanks' opening stocks day by day), sales
// (litres, value and accumulated value per day) and receipts (every invoice
// received). What they share: the selection of their windows, the checks
// and messages before any output, the report query, and its rows read into
// plain values the layouts print from.

#include "movement/Calculos.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace rzt {

class TdmPrincipal;
namespace sql {
class Dataset;
}

enum class TipoRelatorio { Saldo, Vendas, Recebimentos };

// The selection as the window's controls show it.
struct SelecaoRelatorio
{
    std::optional<qint64> posto; // the station list's key; empty: none picked
    QString textoPosto;          // the text the station box shows
    int combustivel = 0;         // the fuel list's key (0: all)
    QString textoCombustivel;    // the text the fuel box shows
    QDate dataInicial;
    QDate dataFinal;

    // All fuels exactly when the fuel box shows the all-fuels entry.
    bool todosCombustiveis() const;
};

// The query's lines, as written; `combustivel` empty for all fuels. The
// station and the period are the parameters Posto, DataIni and DataFim.
QStringList LinhasRelatorio(TipoRelatorio tipo, qint64 posto, std::optional<int> combustivel);

// Replaces the query's text by those lines, binds the station and the period
// (as dates) and opens it.
void AbreRelatorio(sql::Dataset& qrRelatorio, TipoRelatorio tipo, const SelecaoRelatorio& selecao);

// One row of each report. The query's Currency fields (the stocks, their
// total, the litres sold and the accumulated value) come rounded to
// ten-thousandths, as such a field holds them.
struct LinhaSaldo
{
    QString Nome, Descricao, DescrCombustivel;
    QDate Data;
    std::array<Nulavel, 6> TQ;
    std::array<Nulavel, 6> Tanque_A;
    Nulavel Total; // null when any tank's stock is null
};

struct LinhaVenda
{
    QString Nome, Descricao, DescrCombustivel;
    QDate Data;
    Nulavel Fechamento;      // litres sold over the nine nozzles
    Nulavel ValorTotal;      // value of those sales
    Nulavel Valor_Acumulado; // as stored
};

struct LinhaRecebimento
{
    qint64 Posto = 0;
    QString Nome, DescrCombustivel, NF, DescNF;
    QDate Data;
    int Combustivel = 0;
    Nulavel Tanque, Vol;
};

using LinhasSaldo = std::vector<LinhaSaldo>;
using LinhasVenda = std::vector<LinhaVenda>;
using LinhasRecebimento = std::vector<LinhaRecebimento>;
using LinhasDoRelatorio = std::variant<LinhasSaldo, LinhasVenda, LinhasRecebimento>;

// Every row of the open query, from its first, for the report's kind.
LinhasDoRelatorio LeRelatorio(sql::Dataset& qrRelatorio, TipoRelatorio tipo);

// The checks, the query and its rows, as a report run does them: no station
// picked, or no row for the selection, shows its message and gives nothing.
std::optional<LinhasDoRelatorio> PreparaRelatorio(sql::Dataset& qrRelatorio, TipoRelatorio tipo,
                                                  const SelecaoRelatorio& selecao);

// The selection the windows' lists give for a station's and a fuel's codes
// (0: all fuels), with the texts they would show: no station text when
// there is no such station. Empty when there is no fuel of that code.
std::optional<SelecaoRelatorio> SelecaoDosCodigos(TdmPrincipal& dm, qint64 posto, int combustivel,
                                                  const QDate& dataInicial, const QDate& dataFinal);

} // namespace rzt
