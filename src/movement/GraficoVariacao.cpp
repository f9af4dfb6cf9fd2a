/*
 * Turns the per-day, per-tank variations of a period into chart series and into the rows of the
 * table of days over the limit. MontaGrafico walks the days in the order given and groups points
 * by tank in a std::map, so the series come out ordered by tank number. It keeps a running sum of
 * litres per tank, then drops tanks never used and widens the axis ranges over the points it kept.
 * DicaPonto and TabelaVariacoes only format values that are already computed.
 */
#include "movement/GraficoVariacao.h"

#include <algorithm>
#include <map>

namespace rzt {

GraficoVariacao MontaGrafico(const std::vector<VariacaoLancamento>& lancamentos, const LimiteVariacao& limite,
                             const QDate& de, const QDate& ate)
{
    GraficoVariacao g;
    g.limite = limite.percentual;
    g.de = de;
    g.ate = ate;
    // The percent axis starts as the limit band, so the band is always inside it. minAcumulado and
    // maxAcumulado keep their 0 start, so zero stays inside the litre axis.
    g.minPercentual = -limite.percentual;
    g.maxPercentual = limite.percentual;

    std::map<int, SerieTanque> porTanque;
    std::map<int, bool> usado;
    for (const VariacaoLancamento& l : lancamentos) {
        for (const VariacaoTanque& t : l.tanques) {
            const Variacao& v = t.variacao;
            if (v.situacao == SituacaoVariacao::SemFechamento) continue;
            SerieTanque& s = porTanque[t.tanque];
            s.tanque = t.tanque;
            PontoVariacao p;
            p.data = l.data;
            p.litros = v.litros;
            p.base = v.base;
            p.percentual = v.percentual;
            p.acima = v.acima();
            // The running sum covers only the tank's earlier kept points, so a day without a
            // closing stock adds nothing. Litres of 3, -5 and 2 give 3, -2 and 0.
            p.acumulado = (s.pontos.empty() ? 0 : s.pontos.back().acumulado) + v.litros;
            s.pontos.push_back(p);
            // A tank counts as used once any kept day has a positive base or nonzero litres. Tanks
            // not used get no series and do not affect the axes.
            usado[t.tanque] = usado[t.tanque] || v.base > 0 || v.litros != 0;
        }
    }
    for (auto& [tanque, serie] : porTanque) {
        if (!usado[tanque]) continue;
        for (const PontoVariacao& p : serie.pontos) {
            // Points without a base have no percentage and do not move the percent axis.
            if (p.percentual) {
                g.minPercentual = std::min(g.minPercentual, *p.percentual);
                g.maxPercentual = std::max(g.maxPercentual, *p.percentual);
            }
            g.minAcumulado = std::min(g.minAcumulado, p.acumulado);
            g.maxAcumulado = std::max(g.maxAcumulado, p.acumulado);
        }
        g.tanques.push_back(std::move(serie));
    }
    return g;
}

QString DicaPonto(int tanque, const PontoVariacao& p)
{
    QString texto = QStringLiteral("Tanque %1 em %2\nPerdas e sobras: %3 L\nBase: %4 L")
                        .arg(tanque)
                        .arg(p.data.toString(QStringLiteral("dd/MM/yyyy")), TextoLitros(p.litros),
                             TextoLitros(p.base));
    texto += p.percentual ? QStringLiteral("\nVariação: %1 %").arg(FormataDuasCasas(*p.percentual))
                          : QStringLiteral("\nVariação: sem base");
    texto += QStringLiteral("\nAcumulado no período: %1 L").arg(TextoLitros(p.acumulado));
    if (p.acima) texto += QStringLiteral("\nAcima do limite");
    return texto;
}

std::vector<LinhaTabelaVariacao> TabelaVariacoes(const std::vector<VariacaoLancamento>& lancamentos)
{
    std::vector<LinhaTabelaVariacao> r;
    for (const VariacaoLancamento& l : lancamentos) {
        // Only days whose day-level variation is above the limit get a row. The tanks column lists
        // just the tanks above their own limit and is empty when none is.
        if (!l.dia.acima()) continue;
        QStringList tanques;
        for (const VariacaoTanque& t : l.tanques)
            if (t.variacao.acima())
                tanques << QStringLiteral("TQ %1: %2 %").arg(t.tanque).arg(TextoPercentual(t.variacao));
        r.push_back({l.data.toString(QStringLiteral("dd/MM/yyyy")), TextoLitros(l.dia.litros), TextoLitros(l.dia.base),
                     TextoPercentual(l.dia), tanques.join(QStringLiteral("; "))});
    }
    return r;
}

} // namespace rzt
