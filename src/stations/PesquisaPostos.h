#pragma once

// The station search without its window: its criteria, the columns of its
// result and the statement built from what the user typed. Every value
// reaches the database as a bound parameter, never as text spliced into the
// statement, so quotes and the like are searched for literally.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>

namespace rzt {

namespace sql {
class Dataset;
}

enum class TesteCriterio {
    Codigo,    // equals, as a whole number
    Igual,     // equals the text
    ComecaCom, // starts with the text
};

struct CriterioPesquisa
{
    QString rotulo; // caption beside the edit
    QString coluna; // column of RZT, also the name of its parameter
    TesteCriterio teste;
};

inline constexpr int kTotalCriterios = 16;
const std::array<CriterioPesquisa, kTotalCriterios>& CriteriosPesqPostos();

struct ColunaResultado
{
    QString titulo;
    QString campo;
};
const std::array<ColunaResultado, 16>& ColunasPesqPostos();

struct PesquisaPostos
{
    QStringList linhas;
    QVariantMap parametros;
    // Set when a criterion cannot be searched (a code that is not a whole
    // number); the lines are empty then and nothing must run.
    QString erro;
};

// The statement for the values typed, given in the order of
// CriteriosPesqPostos() (missing values count as empty). Empty criteria
// add nothing; the stations come ordered by name.
PesquisaPostos MontaPesquisaPostos(const QStringList& valores);

// Closes the query, sets its statement and parameters and opens it. Gives
// false, with the query closed, when the search has an error.
bool AbrePesquisa(sql::Dataset& qrPesq, const PesquisaPostos& pesquisa);

} // namespace rzt
