#pragma once

// The movement calculations over the database: the month's accumulated
// value looked up in Dados, and a row of a dataset over Dados read into and
// written from the calculations' structures.

#include "movement/Calculos.h"

namespace rzt::sql {
class Database;
class Dataset;
} // namespace rzt::sql

namespace rzt {

// Earlier rows of the month through the query qryLancamentos: one statement
// for the same day (rows created before this one, by Codigo, unless the row
// is being inserted) and one for the earlier days of the month, both ordered
// by date and Codigo; the last row found counts. Database errors come
// through as sql::DatabaseError.
class ValorAcumuladoBanco : public FonteValorAcumulado
{
public:
    explicit ValorAcumuladoBanco(sql::Database& banco);

    std::optional<LancamentoAnterior> ultimoDoMesmoDia(const ConsultaAcumulado& consulta) override;
    std::optional<LancamentoAnterior> ultimoDeDiaAnterior(const ConsultaAcumulado& consulta) override;

private:
    sql::Database& m_banco;
};

// The stored values of the dataset's current row (a select over Dados
// holding the columns the calculations read).
LinhaMovimento LeLinhaMovimento(const sql::Dataset& dados);

// Writes the values of a recomputation to the current row, which must be
// in edit or insert.
void AplicaGravacao(const GravacaoMovimento& gravacao, sql::Dataset& dados);

// Browsing, editing or inserting, from the dataset's state.
EstadoLinha EstadoDe(const sql::Dataset& dados);

} // namespace rzt
