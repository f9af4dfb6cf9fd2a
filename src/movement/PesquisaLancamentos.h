#pragma once

// The movement search: the statement of the result query (qrPesq) built from
// the criteria the user filled in.

#include <QDate>
#include <QString>
#include <optional>

namespace rzt::sql {
class Dataset;
}

namespace rzt {

// Every criterion is optional. A period needs both dates.
struct CriteriosPesquisa
{
    std::optional<qint64> posto;
    std::optional<int> combustivel;
    QDate de;
    QDate ate;
    QString notaFiscal; // an invoice number starts with it
};

// The message when only one end of the period is filled in.
std::optional<QString> ValidaPeriodo(bool deInformado, bool ateInformado);

// Closes the query and gives it the statement and parameters of the
// criteria: rows of the station, fuel and period (both ends included) with
// any of the four invoice numbers starting with the typed text, ordered by
// station, fuel and date. The query is not opened.
void MontaPesquisa(const CriteriosPesquisa& criterios, sql::Dataset& qrPesq);

} // namespace rzt
