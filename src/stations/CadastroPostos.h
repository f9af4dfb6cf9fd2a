#pragma once

// The station register without its window: the list of states, the fuel
// grid (layout, and its cells mapped onto the 32 capacity and distributor
// columns of RZT) and the CNPJ/CPF questions asked when the user leaves
// those fields.

#include "data/Combustiveis.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace rzt {

namespace sql {
class Dataset;
}
class TdmPrincipal;

// The 27 state codes, in the order the drop-down lists show them.
const QStringList& EstadosBrasileiros();

// ---- fuel grid -------------------------------------------------------
// Row 0 holds the titles, rows 1 to 16 the fuels in kOrdemGradePostos order;
// column 0 the description, column 1 the capacity, column 2 the distributor.

inline constexpr int kLinhasGrade = kTotalCombustiveis + 1;
inline constexpr int kColunasGrade = 3;
inline constexpr int kColunaCapacidade = 1;
inline constexpr int kColunaDistribuidor = 2;

QStringList TitulosGrade();
// Column widths in pixels. The descriptions of GO are longer, so a station
// there gets the wider first column.
std::array<int, kColunasGrade> LargurasGrade(const QString& estado);
// Whether the grid shows the descriptions in use before 2010.
bool DescricoesAntigas(const QDate& hoje);
// The fuel on grid row `linha` (1 to 16).
const Combustivel& CombustivelDaLinha(int linha);
// Column 0 of rows 1 to 16: the data module's description fields as the
// last DefineCombustiveis left them.
QStringList DescricoesGrade(const TdmPrincipal& dm);

// The editable cells of rows 1 to 16 (index = row - 1).
struct CelulasGrade
{
    std::array<QString, kTotalCombustiveis> capacidade;
    std::array<QString, kTotalCombustiveis> distribuidor;
    bool operator==(const CelulasGrade&) const = default;
};

// The current row's 32 columns; NULL reads as an empty cell.
CelulasGrade LeGrade(const sql::Dataset& postos);
// Writes the 32 columns of the current row (in edit or insert); an empty
// cell becomes NULL. A cell longer than its column is refused with a
// DatabaseError that names the fuel, before anything is written.
void GravaGrade(const CelulasGrade& celulas, sql::Dataset& postos);
// Whether a text may stand in a capacity cell as typed: digits only.
bool CapacidadeDigitavel(const QString& texto);

// ---- CNPJ and CPF questions ------------------------------------------

// The two flags of the register window behind the questions. Leaving an
// edit gives the question to ask, or empty text when none is due; every
// exit inverts Testa, so a question is not asked again on the exit that
// its own "No" (focus back into the edit) causes.
struct ChecagemDocumentos
{
    // True while a save or cancel is under way: leaving a field then asks nothing.
    bool Cancela = false;
    // Armed by entering the CNPJ edit.
    bool Testa = false;

    void entraCNPJ() { Testa = true; }
    // `texto`: the CNPJ edit's text with the punctuation of its mask.
    QString saiCNPJ(const QString& texto);
    // Leaving the CPF, E-mail, Contabilista or C.R.C. edit. `textoEdit`: the
    // CPF edit's text; `gravado`: the CPF as the row holds it.
    QString saiCPF(const QString& textoEdit, const QString& gravado);
};

} // namespace rzt
