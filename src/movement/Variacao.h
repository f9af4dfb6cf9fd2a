#pragma once

// Stock variations of a day: the losses and gains of a fuel (item 8, as the
// entry window shows it) and of each of its tanks, measured against the
// volume of the day. A variation above the limit must be written down in the
// book and its cause looked into at once, so the entry window warns about
// it, rzt-cli lists it and the variations window charts it.
//
// The rule: a variation is over the limit when |variation| / base is
// strictly greater than the limit. The base is the day's available volume
// (opening stock plus receipts) or, by setting, its opening stock alone.
// A day whose closing stock was never measured, or whose base is zero or
// less, has no percentage and is never over the limit.

#include "movement/Calculos.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace rzt::sql {
class Database;
}

namespace rzt {

enum class BaseVariacao {
    VolumeDisponivel, // opening stock plus receipts
    EstoqueAbertura   // opening stock only
};

struct LimiteVariacao
{
    double percentual = 0.6;
    BaseVariacao base = BaseVariacao::VolumeDisponivel;
};

// The limit of RZT.conf: [Variacao] Limite (a percentage, "0,6" or "0.6";
// missing, not a number or not above zero: 0,6) and Base ("abertura" for the
// opening stock; anything else: the available volume).
LimiteVariacao LeLimiteVariacao();
// "0,6 %" as the messages write the limit.
QString TextoLimite(const LimiteVariacao& limite);
// "volume disponível" or "estoque de abertura".
QString NomeDaBase(BaseVariacao base);

enum class SituacaoVariacao {
    DentroDoLimite,
    AcimaDoLimite,
    SemFechamento, // no measured closing stock: nothing to compare
    SemBase        // the base is zero or less: no percentage
};

struct Variacao
{
    double litros = 0;     // measured minus book stock: negative is a loss
    double base = 0;       // litres the percentage is taken of
    std::optional<double> percentual; // litros / base * 100, signed
    SituacaoVariacao situacao = SituacaoVariacao::DentroDoLimite;

    bool acima() const { return situacao == SituacaoVariacao::AcimaDoLimite; }
};

// The rule on one figure. `medido` false: no closing stock was measured.
Variacao AvaliaVariacao(double litros, double base, bool medido, const LimiteVariacao& limite);

// The fuel-day from the figures the entry window shows: item 8 (perdas)
// against the available volume or the opening stock (item 3.1); no closing
// stock when item 7 is empty.
Variacao VariacaoDasFiguras(const FigurasMovimento& figuras, const LimiteVariacao& limite);

struct VariacaoTanque
{
    int tanque = 0; // the tank number
    Variacao variacao;
};

struct VariacaoLancamento
{
    qint64 codigo = 0;
    QDate data;
    int combustivel = 0;
    Variacao dia;    // the fuel-day
    std::vector<VariacaoTanque> tanques; // each tank number once, in slot order
};

// A stored row: its figures recomputed as the entry window does when it
// shows the row, and per tank the measured closing stock minus the tank's
// book stock (the opposite of Tanque_Pk) against the tank's own base. A slot
// without a tank number, or repeating one, is left out.
VariacaoLancamento VariacaoDoLancamento(const LinhaMovimento& linha, const LimiteVariacao& limite);

struct SelecaoVariacoes
{
    qint64 posto = 0;
    int combustivel = 0; // 0: every fuel
    QDate de;
    QDate ate;
};

// The rows of the station (and fuel) from `de` to `ate`, by date, fuel and
// Codigo. Database errors come through as sql::DatabaseError.
std::vector<VariacaoLancamento> VariacoesDoPeriodo(sql::Database& banco, const SelecaoVariacoes& selecao,
                                                   const LimiteVariacao& limite);

// Litres as the lists write them: to the ten-thousandth the stocks are kept
// in, without superfluous zeros ("-187,3", not the label's "-187,299999999999").
QString TextoLitros(double litros);
// "12,34" (two decimals, decimal comma) of the percentage; empty without one.
QString TextoPercentual(const Variacao& v);

// One line of `rzt-cli variacoes`: date, fuel code, litres and percentage,
// tab-separated.
QString LinhaVariacao(const VariacaoLancamento& v);

// What the entry window tells the user beside item 8 and before saving.
QString DicaVariacao(const Variacao& v, const LimiteVariacao& limite);
QString PerguntaObservacaoVariacao(const Variacao& v, const LimiteVariacao& limite);
QString ConfirmaSemObservacaoVariacao();

} // namespace rzt
