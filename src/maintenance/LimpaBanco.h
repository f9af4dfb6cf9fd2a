#pragma once

// Deleting the movement rows of a station, or the station itself with its
// movement rows (the "Limpa Banco" window and rzt-cli limpa).

#include <QList>
#include <QString>

namespace rzt {

namespace sql {
class Database;
class Dataset;
} // namespace sql

// One station as the cleaning window lists it.
struct PostoParaLimpeza
{
    qint64 codigo = 0;
    QString texto; // the code as a plain number, " - ", the name
};

// The stations of `qrPostos` (opened when closed), in its order.
QList<PostoParaLimpeza> PostosParaLimpeza(sql::Dataset& qrPostos);

struct Exclusao
{
    int lancamentos = 0; // movement rows deleted
    int postos = 0;      // station records deleted (0 or 1)
};

// Deletes, in one transaction, the movement rows of station `posto`
// (lancamentos) and, with `postos`, the station record as well; deleting the
// station always takes its movement rows, so that none is left without its
// station. A failure leaves the station as it was.
Exclusao ExcluiDadosDoPosto(sql::Database& db, qint64 posto, bool lancamentos, bool postos);

} // namespace rzt
