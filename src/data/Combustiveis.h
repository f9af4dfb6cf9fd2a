#pragma once

// The fixed fuel catalogue: codes 1 to 16, each with its pair of columns in
// the stations table RZT, its description field in the data module and its
// row of Produtos as a blank database holds it. Everything that walks the
// fuels in some order walks this one table through a list of codes.

#include <QString>
#include <QStringView>
#include <array>
#include <span>
#include <vector>

namespace rzt {

struct Combustivel
{
    int codigo = 0;
    QString capacidade;     // RZT column with the tank capacity text
    QString distribuidora;  // RZT column with the distributor's name
    QString campoDescricao; // description field of the data module (DescGasCom, ...)

    // The row of Produtos with this code in a blank or fully upgraded database.
    QString descricao;     // Descricao, current
    QString descrAntiga;   // DescrAntiga, for pages dated before 2010
    QString descrGO;       // DescrGO, for stations in GO
    QString ncm;           // NCM, with its dots
    QString combustivelId; // CombustivelID, the regulator's product code

    // The seed text of the Produtos column named ("Descricao", "DescrAntiga"
    // or "DescrGO", in any case); empty for any other name.
    QString descricaoDaColuna(QStringView coluna) const;
};

inline constexpr int kTotalCombustiveis = 16;

// The sixteen fuels in code order (index = code - 1).
const std::array<Combustivel, kTotalCombustiveis>& Combustiveis();

// Lookups; nullptr when nothing matches. Column and field names are matched
// without regard to case, as the database matches them.
const Combustivel* CombustivelPorCodigo(int codigo);
const Combustivel* CombustivelPorCapacidade(QStringView coluna);
const Combustivel* CombustivelPorDistribuidora(QStringView coluna);
const Combustivel* CombustivelPorCampoDescricao(QStringView campo);

// Row order of the fuel grid in the station window.
inline constexpr std::array<int, kTotalCombustiveis> kOrdemGradePostos = {1, 4,  9,  2,  5,  3,  6,  8,
                                                                          7, 10, 11, 12, 13, 14, 15, 16};

// The fuels of the given codes, in the given order (any subset, any order).
// Throws std::invalid_argument for a code outside 1 to 16.
std::vector<const Combustivel*> CombustiveisNaOrdem(std::span<const int> codigos);

// Which Produtos column describes the fuels for a station of state `estado`:
// "DescrGO" for GO, or "DescrAntiga" for GO when `antigo` (a date before
// 2010) is set; "Descricao" for any other state, also an empty one.
QString ColunaDescricao(const QString& estado, bool antigo);

} // namespace rzt
