/*
 * Checks that a search period is either complete or absent, and builds the statement of the search
 * query from the criteria. A condition is added only for each criterion that is filled in.
 */
#include "movement/PesquisaLancamentos.h"

#include "sql/Dataset.h"

namespace rzt {

// Passes when both ends are filled or neither is; only one end alone gives the message.
std::optional<QString> ValidaPeriodo(bool deInformado, bool ateInformado)
{
    if (deInformado != ateInformado)
        return QStringLiteral("É necessário informar a data de início e a data final!");
    return std::nullopt;
}

void MontaPesquisa(const CriteriosPesquisa& c, sql::Dataset& q)
{
    // Parameters are cleared as well, so a period or invoice text from an earlier search cannot
    // stay bound.
    q.close();
    q.clearSql();
    q.clearParams();
    q.addSql(QStringLiteral("SELECT * FROM Dados"));
    // An always-present condition, so that every optional clause after it can start with AND.
    q.addSql(QStringLiteral("WHERE Combustivel IS NOT NULL"));
    if (c.posto) q.addSql(QStringLiteral("AND Posto = ") + QString::number(*c.posto));
    if (c.combustivel) q.addSql(QStringLiteral("AND Combustivel = ") + QString::number(*c.combustivel));
    // The period applies only when both dates are valid; with one missing, the search runs without
    // any date filter.
    if (c.de.isValid() && c.ate.isValid()) {
        q.addSql(QStringLiteral("AND Data BETWEEN :Ini AND :Fim"));
        q.setParam(QStringLiteral("Ini"), c.de);
        q.setParam(QStringLiteral("Fim"), c.ate);
    }
    if (!c.notaFiscal.isEmpty()) {
        // A parameter, so that a quote in the typed text is only a character.
        q.addSql(QStringLiteral("AND (NF1 Like :NF"));
        q.addSql(QStringLiteral("OR NF2 Like :NF"));
        q.addSql(QStringLiteral("OR NF3 Like :NF"));
        q.addSql(QStringLiteral("OR NF4 Like :NF"));
        q.addSql(QStringLiteral(")"));
        // The '%' makes the match a prefix: "12" finds "123" but not "012".
        q.setParam(QStringLiteral("NF"), c.notaFiscal + QLatin1Char('%'));
    }
    q.addSql(QStringLiteral("ORDER BY Posto, Combustivel, Data"));
}

} // namespace rzt
