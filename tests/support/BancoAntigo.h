#pragma once

// Databases as earlier versions of the program left them, for the tests of
// the schema upgrade. Each layout is written with its own statements, never
// derived from the current structure, so that an upgrade test cannot lean on
// the result it should produce.

#include "sql/Database.h"

#include <QStringList>
#include <ostream>

namespace rzt::test {

enum class Epoca {
    // Before the version table: one distributor per station, a narrow Junta,
    // no accountant; movements with six nozzles, no tank numbers, no remarks
    // and other numeric types; the catalogue of codes 1 to 7 ('Gasolina',
    // 'Alcool', 'Diesel', ...).
    Original,
    // Still without the version table, but with the biodiesel products (8, 9,
    // 12) and the B2 mixture (11) in the catalogue and movements on them.
    Biodiesel,
    // "6.8.0.0": Versao without DataSite; the mixture still there.
    V680,
    // "7.5.2.0": DescrAntiga filled, ConfigImp with ImpPrecoComb.
    V752,
};

// Writes the tables and rows of `epoca` into an empty database. The rows:
//   Original  stations 1 to 3 (1 with a distributor longer than 40 characters,
//             3 without one); movements 1 (posto 1, fuel 1) and 2 (posto 1,
//             fuel 2, with empty terms) and 3 (posto 2, fuel 7);
//   Biodiesel one station; movements on fuels 8, 9, 12, 11 and 1 (Codigo 1..5);
//   V680      one station; movements on fuels 11 and 1 (Codigo 1..2);
//   V752      one station; one movement on fuel 3.
void criaBancoAntigo(sql::Database& db, Epoca epoca);

// Inserts one row (column -> value) into `tabela`.
void insere(sql::Database& db, const QString& tabela, const QVariantMap& valores);

// Everything in the file: each object of the schema with its SQL, then every
// row of every table (the counters' table too) with its values and their
// storage classes, in rowid order. Two equal dumps are the same database.
QStringList dumpDatabase(sql::Database& db);

// The columns of the six tables as "tabela.coluna tipo largura [chave]",
// names in lower case (the engine ignores case), sorted: the column order
// is not part of the comparison.
QStringList estruturaDasTabelas(sql::Database& db);

} // namespace rzt::test

// Texts as text in the failures of the tests that use these fixtures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
