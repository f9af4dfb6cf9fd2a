#pragma once

// What the entry window does to a day's row besides the figures: the prices
// and the tank openings carried over from earlier days, the checks of the
// tank numbers, and the values filled in before the row is stored.
//
// Results that change the row come as column -> value maps, applied to the
// dataset's current row with AplicaValores.

#include "movement/Calculos.h"
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace rzt::sql {
class Database;
class Dataset;
} // namespace rzt::sql

namespace rzt {

// Station, fuel and day of the row, as the window's lists and date edit show
// them, and the row's own Codigo once it is stored: a row is never its own
// previous day. While station, fuel or day is missing there is nothing to
// look up.
struct ChaveLancamento
{
    std::optional<qint64> posto;
    std::optional<int> combustivel;
    QDate data;
    std::optional<qint64> codigo{};

    bool completa() const { return posto && combustivel && data.isValid(); }
};

// Column name -> value to write into the current row.
using ValoresLinha = QVariantMap;

struct PrecosDoDia
{
    Currency precoA;
    Currency precoB;
};

// The prices of the latest row of the station and fuel dated on or before
// the day (the price query qryLancamentos); both 0 when there is none.
PrecosDoDia PrecosAnteriores(sql::Database& banco, const ChaveLancamento& chave);

// The day before for tank `tanque`: the latest row of the station and fuel
// dated on or before the day that has the tank in any slot. Its measured
// closing stock (Tanque_Fj of the first slot holding the tank) goes to
// `colunaAbertura`; every nozzle line drawing from the tank whose closing
// meter is above 0 gives its closing meter as the line's opening meter
// (Abertura_i), with its tank and nozzle (Vendas_TQi, Vendas_BQi). Price
// type, closing meter and calibration are not carried. Nothing when no row
// has the tank.
ValoresLinha CarregaDiaAnterior(sql::Database& banco, const ChaveLancamento& chave, double tanque,
                                const QString& colunaAbertura);

// One row is one page of the book: the Codigo of another row of the same
// station, fuel and day, if there is one.
std::optional<qint64> OutroLancamentoDoDia(sql::Database& banco, const ChaveLancamento& chave);
// Why Grava refuses a second row for a day; the captions as the lists show them.
QString MensagemDiaRepetido(const QString& posto, const QString& combustivel, const QDate& data);

// A nozzle line whose sale (closing - opening - calibration) is below zero:
// a typo, a meter that turned over, or a closing meter not typed yet.
struct VendaNegativa
{
    int linha = 0; // 0-based
    double venda = 0;
};
std::optional<VendaNegativa> VendaNegativaDaLinha(const LinhaMovimento& linha, int i);
// Asked before such a line is kept: names the nozzle, its meters and the sale.
QString PerguntaVendaNegativa(const LinhaMovimento& linha, const VendaNegativa& venda);

// Another slot than `slot` (0-based) already holds the tank number.
bool TanqueRepetido(const std::array<Nulavel, kTanques>& tq, int slot, double tanque);
// Some slot holds the tank number.
bool TanqueExiste(const std::array<Nulavel, kTanques>& tq, double tanque);

// What a save fills in: an empty opening stock becomes 0, and a nozzle line
// without a price type (0 or empty) whose closing meter rounds to a whole
// number other than 0 is priced cash (type 1).
ValoresLinha AjustesDeGravacao(const LinhaMovimento& linha);

// What Grava stores besides the typed values: the figures recomputed from the
// row as it stands (the measured closing stocks by the rule of Calcula, the
// per-tank differences and the accumulated value of the month, at most two
// decimals), then the save adjustments. When the figures cannot be computed,
// `erro` says why and `campo` names the column at fault (if one is).
struct Gravacao
{
    ValoresLinha valores;
    std::optional<QString> erro;
    QString campo;
};
Gravacao PreparaGravacao(const LinhaMovimento& linha, EstadoLinha estado, FonteValorAcumulado& fonte,
                         const std::optional<Preenchimento>& preenchido);

// Writes the values into the dataset's current row (in edit or insert).
void AplicaValores(const ValoresLinha& valores, sql::Dataset& dados);

// The tank-number display ",0;(,0)": whole number with thousands points,
// halves away from zero, negatives in parentheses ("1.234", "(5)").
QString FormataTanque(double valor);

} // namespace rzt
