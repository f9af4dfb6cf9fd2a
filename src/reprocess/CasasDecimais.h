#pragma once

// Cutting the decimals off the volume columns of every movement row (all
// stations and fuels): stocks, receipts, meters and calibrations become the
// largest whole number not above them; nulls stay null.

#include <QStringList>
#include <functional>

namespace rzt::sql {
class Database;
}

namespace rzt {

// The statements, in the order they run.
QStringList InstrucoesCasasDecimais();

// Runs the statements one at a time, calling `progresso` with the number
// done and the total after each, then shows "Exclusão efetuada!". They run
// in one transaction with a savepoint each: a failing statement is undone,
// the ones before it stay applied and the error is thrown on; a process
// killed in the middle changes nothing.
void ExcluiCasasDecimais(sql::Database& db, const std::function<void(int feitas, int total)>& progresso = {});

} // namespace rzt
