/*
 * Builds the movement row for the day before that the header describes and inserts it through
 * TestDatabase::addMovement, letting a test replace single columns.
 */
#include "support/DiaAnterior.h"

namespace rzt::test {

QVariantMap colunasDoDiaAnterior()
{
    return {{"TQ1", 1},
            {"TQ2", 2},
            {"Tanque_F1", 5000},
            {"Tanque_F2", 800},
            {"Preco_A", 5.499},
            {"Preco_B", 5.799},
            {"Vendas_TQ2", 1},
            {"Vendas_BQ2", 7},
            {"Vendas_Pr2", 2},
            {"Abertura2", 120000},
            {"Fechamento2", 123456},
            {"Afericoes2", 20},
            {"Vendas_TQ3", 1},
            {"Vendas_BQ3", 8},
            {"Fechamento3", 0},
            {"Vendas_TQ4", 2},
            {"Vendas_BQ4", 9},
            {"Fechamento4", 777}};
}

qint64 addDiaAnterior(TestDatabase& banco, qint64 posto, int combustivel, const QDate& data,
                      const QVariantMap& outras)
{
    QVariantMap colunas = colunasDoDiaAnterior();
    // Inserting a map replaces the keys already present, so `outras` wins over the defaults and
    // may add new columns; an empty `outras` leaves the standard row.
    colunas.insert(outras);
    return banco.addMovement(posto, combustivel, data, colunas);
}

} // namespace rzt::test
