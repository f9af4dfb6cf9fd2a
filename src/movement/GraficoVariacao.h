#pragma once

// What the variations window charts, as numbers: for each tank of a fuel
// the daily variation as a percentage of the tank's base (the limit is then
// one band, the same for every tank and day) and its running sum in litres,
// and the days over the limit for the table beside it.

#include "movement/Variacao.h"

#include <QDate>
#include <QString>
#include <vector>

namespace rzt {

struct PontoVariacao
{
    QDate data;
    double litros = 0;
    double base = 0;
    std::optional<double> percentual; // empty when the base is zero
    double acumulado = 0;             // litres since the first day of the period
    bool acima = false;
};

struct SerieTanque
{
    int tanque = 0;
    // Days with a measured closing stock, in date order.
    std::vector<PontoVariacao> pontos;
};

struct GraficoVariacao
{
    double limite = 0.6; // the band: -limite .. +limite, in percent
    QDate de;
    QDate ate;
    std::vector<SerieTanque> tanques; // by tank number
    // Ranges of the two axes, the band and zero included.
    double minPercentual = 0, maxPercentual = 0;
    double minAcumulado = 0, maxAcumulado = 0;
};

// The series of a period of one fuel. A tank that never held anything
// (zero base and no variation on every day) has no series; a day without a
// measured closing stock adds no point and nothing to the running sum.
GraficoVariacao MontaGrafico(const std::vector<VariacaoLancamento>& lancamentos, const LimiteVariacao& limite,
                             const QDate& de, const QDate& ate);

// What hovering a point shows.
QString DicaPonto(int tanque, const PontoVariacao& ponto);

// The days over the limit, one row each, with the texts of the table (and
// of the PDF page): date, litres, base, percentage and the tanks over their
// own limit ("TQ 2: -0,85 %").
struct LinhaTabelaVariacao
{
    QString data;
    QString litros;
    QString base;
    QString percentual;
    QString tanques;
};
std::vector<LinhaTabelaVariacao> TabelaVariacoes(const std::vector<VariacaoLancamento>& lancamentos);

} // namespace rzt
