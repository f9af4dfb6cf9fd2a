#pragma once

// The day before of the movement tests, for one station and fuel:
//   tank 1 in slot 1 closes at 5 000, tank 2 in slot 2 at 800;
//   prices 5,499 (cash) and 5,799 (credit);
//   nozzle line 2 (nozzle 7, credit) draws from tank 1, meters 120 000 to
//   123 456, calibration 20;
//   nozzle line 3 (nozzle 8) on tank 1 closed at 0: not carried to the next day;
//   nozzle line 4 (nozzle 9) on tank 2 closes at 777.

#include "support/TestDatabase.h"

namespace rzt::test {

QVariantMap colunasDoDiaAnterior();
// Adds that row, with `outras` columns over it; gives its Codigo.
qint64 addDiaAnterior(TestDatabase& banco, qint64 posto, int combustivel, const QDate& data,
                      const QVariantMap& outras = {});

} // namespace rzt::test
