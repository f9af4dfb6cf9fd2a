/*
 * Builds the fuel catalogue once from a constant table of C strings and serves it by reference for
 * the rest of the run. Lookups by code index the array directly, while lookups by column or field
 * name scan it ignoring case. Rows may sit in any order in kTabela, because montaCatalogo places
 * each one at codigo - 1, but each code from 1 to 16 must appear exactly once or a slot keeps
 * default values. CombustiveisNaOrdem turns code lists into pointers into that same array, and
 * ColunaDescricao chooses which description column applies to a station's state.
 */
#include "data/Combustiveis.h"

#include <stdexcept>
#include <string>

namespace rzt {

namespace {

// Raw form of a catalogue row. Accented descriptions are UTF-8; identifiers, NCM and regulator
// codes are Latin-1, matching the conversions in montaCatalogo.
struct Linha
{
    int codigo;
    const char* capacidade; // the distributor column is "Dist" + this name
    const char* campoDescricao;
    const char* descricao;
    const char* descrAntiga; // nullptr: same as descricao
    const char* descrGO;     // nullptr: same as descricao
    const char* ncm;
    const char* combustivelId;
};

// Codes 11 and 12 share one regulator code; nothing relies on it being unique.
constexpr Linha kTabela[kTotalCombustiveis] = {
    {1, "Gas", "DescGasCom", "Gasolina C - Comum", "Gasolina Comum", "Gasolina C - Comum", "2710.11.50",
     "320102001"},
    {2, "Alc", "DescAlcCom", "Etanol Hidratado Combustível - Comum",
     "Álcool Etílico Hidratado ou Etanol Hidratado",
     "Álcool Etílico Hidratado combustível/Etanol Hidratado Combustível - Comum", "2207.10.00", "810101001"},
    {3, "Die", "DescDieCom", "Óleo Diesel B S-1800 Comum", "Oleo Diesel", "Oleo Diesel B - Comum",
     "2710.19.21", "820101003"},
    {4, "GasAdi", "DescGasAdi", "Gasolina C - Aditivada", "Gasolina Aditivada", "Gasolina C - Aditivada",
     "2710.11.50", "320102002"},
    {5, "AlcAdi", "DescAlcAdi", "Etanol Hidratado Combustível - Aditivado",
     "Álcool Etílico Hidratado Aditivado",
     "Álcool Etílico Hidratado combustível/Etanol Hidratado Combustível - Aditivado", "2207.10.00",
     "810101002"},
    {6, "DieAdi", "DescDieAdi", "Óleo Diesel B S-1800 Aditivado", "Oleo Diesel Aditivado",
     "Oleo Diesel B - Aditivado", "2710.19.21", "820101011"},
    {7, "GNV", "DescGNV", "Gás Natural Veicular", nullptr, nullptr, "2711.11.00", "220101006"},
    {8, "DieMar", "DescDieMar", "Óleo Diesel Maritimo", nullptr, nullptr, "2710.19.21", "420201001"},
    {9, "GasPre", "DescGasPrem", "Gasolina Premium", nullptr, nullptr, "2710.11.50", "320102003"},
    {10, "Querosene", "DescQuer", "Querosene Iluminante", nullptr, "Querosene", "2710.19.01", "410102001"},
    {11, "DieS50", "DescDieS50", "Óleo Diesel S-50 - Comum", nullptr, nullptr, "2710.19.21", "420102006"},
    {12, "DieS50Adi", "DescDieS50Adi", "Óleo Diesel S-50 - Aditivado", nullptr, nullptr, "2710.19.21",
     "420102006"},
    {13, "DieS500", "DescDieS500", "Óleo Diesel S-500 - Comum", nullptr, nullptr, "2710.19.21", "420103001"},
    {14, "DieS500Adi", "DescDieS500Adi", "Óleo Diesel S-500 - Aditivado", nullptr, nullptr, "2710.19.21",
     "420103002"},
    {15, "DieS10", "DescDieS10", "Óleo Diesel S-10 - Comum", nullptr, nullptr, "2710.19.21", "820101034"},
    {16, "DieS10Adi", "DescDieS10Adi", "Óleo Diesel S-10 - Aditivado", nullptr, nullptr, "2710.19.21",
     "820101033"},
};

std::array<Combustivel, kTotalCombustiveis> montaCatalogo()
{
    std::array<Combustivel, kTotalCombustiveis> c;
    for (const Linha& l : kTabela) {
        // codigo must be 1 to 16, since it is used directly as the index codigo - 1.
        Combustivel& f = c[l.codigo - 1];
        f.codigo = l.codigo;
        f.capacidade = QString::fromLatin1(l.capacidade);
        // Derives the distributor column from the capacity column: "Gas" gives "DistGas".
        f.distribuidora = QStringLiteral("Dist") + f.capacidade;
        f.campoDescricao = QString::fromLatin1(l.campoDescricao);
        f.descricao = QString::fromUtf8(l.descricao);
        // A null alternative text falls back to the current description. Code 7 gets "Gás Natural
        // Veicular" in all three columns; code 10 keeps "Querosene" only as descrGO.
        f.descrAntiga = l.descrAntiga ? QString::fromUtf8(l.descrAntiga) : f.descricao;
        f.descrGO = l.descrGO ? QString::fromUtf8(l.descrGO) : f.descricao;
        f.ncm = QString::fromLatin1(l.ncm);
        f.combustivelId = QString::fromLatin1(l.combustivelId);
    }
    return c;
}

// Linear scan over the sixteen fuels, with a pointer-to-member choosing which QString field to
// compare; the first case-insensitive match wins, so "dieadi" finds code 6 through capacidade.
template <typename Campo> const Combustivel* procura(QStringView nome, Campo campo)
{
    for (const Combustivel& c : Combustiveis())
        if (nome.compare(c.*campo, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

} // namespace

// Column names match ignoring case: "descrgo" returns descrGO, and "Descr" returns an empty
// string.
QString Combustivel::descricaoDaColuna(QStringView coluna) const
{
    if (coluna.compare(QLatin1String("Descricao"), Qt::CaseInsensitive) == 0) return descricao;
    if (coluna.compare(QLatin1String("DescrAntiga"), Qt::CaseInsensitive) == 0) return descrAntiga;
    if (coluna.compare(QLatin1String("DescrGO"), Qt::CaseInsensitive) == 0) return descrGO;
    return {};
}

const std::array<Combustivel, kTotalCombustiveis>& Combustiveis()
{
    // A function-local static is built on the first call, and C++ makes that initialization
    // thread-safe; every later call returns the same array, so pointers from the lookups stay
    // valid for the rest of the run.
    static const std::array<Combustivel, kTotalCombustiveis> catalogo = montaCatalogo();
    return catalogo;
}

const Combustivel* CombustivelPorCodigo(int codigo)
{
    // Codes 0 and 17 give nullptr instead of indexing outside the array.
    if (codigo < 1 || codigo > kTotalCombustiveis) return nullptr;
    return &Combustiveis()[codigo - 1];
}

const Combustivel* CombustivelPorCapacidade(QStringView coluna)
{
    return procura(coluna, &Combustivel::capacidade);
}

const Combustivel* CombustivelPorDistribuidora(QStringView coluna)
{
    return procura(coluna, &Combustivel::distribuidora);
}

const Combustivel* CombustivelPorCampoDescricao(QStringView campo)
{
    return procura(campo, &Combustivel::campoDescricao);
}

std::vector<const Combustivel*> CombustiveisNaOrdem(std::span<const int> codigos)
{
    std::vector<const Combustivel*> r;
    r.reserve(codigos.size());
    // Duplicates are allowed and yield the same pointer twice; an empty span gives an empty
    // vector. The first bad code throws, and the partly filled vector is discarded.
    for (int codigo : codigos) {
        const Combustivel* c = CombustivelPorCodigo(codigo);
        if (!c)
            throw std::invalid_argument("codigo de combustivel fora de 1 a 16: " + std::to_string(codigo));
        r.push_back(c);
    }
    return r;
}

QString ColunaDescricao(const QString& estado, bool antigo)
{
    // The comparison is exact and case-sensitive: "go" or "GO " yields "Descricao", while ("GO",
    // true) yields "DescrAntiga".
    if (estado != QLatin1String("GO")) return QStringLiteral("Descricao");
    return antigo ? QStringLiteral("DescrAntiga") : QStringLiteral("DescrGO");
}

} // namespace rzt
