#pragma once

// A reprocessing run over the rows of Dados: the selection that the window
// or the command line gives, its checks and boxes, the statement that
// selects the rows, and the writing of each row.
//
// Writing: a run is one transaction and each row is written with one UPDATE
// inside a savepoint of its own. A row that fails goes back to its
// savepoint, the rows before it are committed and the error goes on to the
// caller; stopping a run commits the rows done. A process killed in the
// middle leaves the transaction uncommitted, so no row is left half written.
//
// A run advances in slices (continua), so that a window can move its
// progress bar and handle its events between them; Executa runs one to the
// end.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace rzt::sql {
class Database;
}

namespace rzt {

enum class TipoReprocesso {
    Saldos,   // the tank stock chain
    Vendas,   // the meter chain of the nozzles
    Acumulado // the month's running value of sales
};

struct SelecaoReprocesso
{
    std::optional<qint64> posto; // the station shown in the list; empty when none is
    QList<int> combustiveis;     // the ticked fuel codes, in list order
    QDate de;                    // Saldos, Vendas: "A partir de" (required); invalid when empty
    QDate ate;                   // Saldos, Vendas: "Até" (optional); invalid when empty
    QDate mes;                   // Acumulado: a day of the month chosen
    bool zeraPerdas = false;     // Saldos: "Ignorar e zerar perdas e sobras"
};

// The codes joined with ", " ("1, 3").
QString JuntaCodigos(const QList<int>& codigos);
// The lines of qrReprocessa (Saldos and Vendas), with the parameters Posto,
// Data and, when there is an end date, DataFim.
QStringList LinhasSelecaoPeriodo(const QString& codigos, bool comDataFim);
// The lines of the Acumulado statement: every row from the first day of the
// month on, later months included.
QStringList LinhasSelecaoMes(qint64 posto, const QString& codigos, const QDate& mes);

enum class FimReprocesso {
    Invalido,       // a choice was missing; its box was shown
    SemLancamentos, // no row was selected; its box was shown
    Completo,       // every row was reprocessed
    Interrompido    // stopped by the user; the rows done stay written
};

class Reprocessamento
{
public:
    Reprocessamento(sql::Database& db, TipoReprocesso tipo, SelecaoReprocesso selecao);
    // Commits the rows done when the run was left unfinished.
    ~Reprocessamento();
    Reprocessamento(const Reprocessamento&) = delete;
    Reprocessamento& operator=(const Reprocessamento&) = delete;

    // Checks the selection and selects the rows. A missing choice or an
    // empty selection shows its box and gives false; nothing is changed.
    bool inicia();
    // Invalido or SemLancamentos after inicia gave false.
    FimReprocesso recusa() const;

    int total() const;
    int feitos() const;

    // Rows read from the database at a time (1000); before inicia.
    void setLinhasPorPagina(int linhas);

    // Reprocesses rows for about `fatia` (at least one); false when no row
    // is left. A database error commits the rows before the failing one and
    // is thrown on.
    bool continua(std::chrono::milliseconds fatia);
    // Commits the rows done and shows the closing box: "Reprocessamento
    // Completo!" when every row was done, else how many were.
    FimReprocesso conclui();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Runs a reprocessing to the end. `progresso` is called after every slice
// with the rows done and the total; it stops the run by giving false.
FimReprocesso Executa(Reprocessamento& run, const std::function<bool(int feitos, int total)>& progresso = {},
                      std::chrono::milliseconds fatia = std::chrono::milliseconds(40));

} // namespace rzt
