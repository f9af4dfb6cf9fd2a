#pragma once

// What both book layouts share: the selection of the printing window, the
// checks before any output, the movement query the pages print from, the
// values of one movement row, the station's data and distributors the terms
// print, and the page numbers (Numeracao.h). A layout adds only how the
// pages look; an output only where they go.

#include "movement/Calculos.h"
#include "printing/Numeracao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace rzt {

class TdmPrincipal;
namespace sql {
class Dataset;
}

// The text of the fuel list's entry for all fuels (code 0).
inline const QString kTodosCombustiveis = QStringLiteral(" Todos Combustíveis");

// The window's choices as its controls show them.
struct SelecaoLivro
{
    std::optional<qint64> posto;                   // the station list's key
    QString textoPosto;                            // the text it shows
    int combustivel = 0;                           // the fuel list's key (0: all)
    QString textoCombustivel = kTodosCombustiveis; // the text it shows
    QString dataInicial;                           // "De", as typed (dd/MM/yyyy)
    QString dataFinal;                             // "Até"
    bool abertura = true;
    bool lancamentos = true;
    bool fechamento = true;
    QString ordem;     // "Nº de Ordem"
    QString numeracao; // "Iniciar no Nº", as typed; blank: the book starts at 1

    // All fuels exactly when the fuel list shows the all-fuels text.
    bool todosCombustiveis() const { return textoCombustivel == kTodosCombustiveis; }
};

// ---------------------------------------------------------------------------
// Distributors.

struct EntradaDistribuidora
{
    QString Combustiveis; // fuel descriptions joined by ", "
    QString Distribuidora;

    bool operator==(const EntradaDistribuidora&) const = default;
};
using ListaDistribuidoras = QList<EntradaDistribuidora>;

// Nothing for an empty distributor; else the descriptions of every entry of
// that distributor (exact comparison) get ", " and `descricao`, or a new entry
// goes to the end when there is none.
void AdicionaDistribuidora(ListaDistribuidoras& lista, const QString& descricao,
                           const QString& distribuidora);

// Fuel codes in the order their distributor columns are read for all fuels.
inline constexpr std::array<int, 16> kOrdemDistribuidoras = {1, 2,  3,  4,  5,  6,  7,  9,
                                                             8, 10, 11, 12, 13, 14, 15, 16};

// ---------------------------------------------------------------------------
// The station.

struct DadosPosto
{
    qint64 codigo = 0;
    QString Nome, Endereco, Bairro, Cep, Cidade, Estado, IE, CGC, IM, Junta, Contribuinte, CPF, Contabilista,
        CRC;
    std::array<QString, 17> capacidade;    // by fuel code (1 to 16): the capacity column's text
    std::array<QString, 17> distribuidora; // by fuel code: the distributor column's text
};

// The current row of a query over RZT (qrPostos).
DadosPosto LeDadosPosto(const sql::Dataset& postos);

// The distributors of one fuel (its description from `descricao`, by code)
// or, with no fuel, of all of them in kOrdemDistribuidoras order.
ListaDistribuidoras MontaListaDistribuidoras(const DadosPosto& posto, std::optional<int> combustivel,
                                             const std::function<QString(int codigo)>& descricao);

// ---------------------------------------------------------------------------
// The movement query tbLancamentos.

// Its lines, as written; `combustivel` empty for all fuels.
QStringList LinhasLancamentos(qint64 posto, std::optional<int> combustivel);
// Replaces the query's text by those lines, binds the period and opens it.
void AbreLancamentos(sql::Dataset& tbLancamentos, qint64 posto, std::optional<int> combustivel,
                     const QDate& ini, const QDate& fim);

// One row of the query: the stored columns, the query's own figures and the
// calculated fields.
struct RegistroLivro
{
    LinhaMovimento movimento;             // the columns the movement arithmetic reads
    std::array<Nulavel, kBicos> vendasBQ; // Vendas_BQn, nozzle numbers
    std::array<QString, kNotas> nf;       // NFi
    QString observacoes;
    QString descrCombustivel; // the description for the row's date and the station's state

    // Figures the query computes (null where the query gives null).
    Nulavel totalAbertura, totalFechamento, totalRecebimento, totalDisponivel;
    std::array<Nulavel, kBicos> vendasBq;
    Nulavel vendasDia, estoqueEscritural, perdaseSobras, vendas, vendasVista, vendasPrazo;

    // Calculated fields: "Tanque " and the blank-if-zero tank number (10
    // characters at most), and "m3 )" for natural gas, else "litros )".
    std::array<QString, kTanques> ccTq;
    QString ccGasComb;
};

// Reads the current row of tbLancamentos; the columns are looked up once,
// when the reader is made for the open query. Throws ErroConversao as
// ZeroEmBranco does.
class LeitorLancamentos
{
public:
    explicit LeitorLancamentos(sql::Dataset& tbLancamentos);
    RegistroLivro le() const;

private:
    int coluna(const QString& nome) const;
    Nulavel numero(int indice) const;
    QString texto(int indice) const;

    sql::Dataset& m_tb;
    std::vector<int> m_indices; // in the order le() reads them
};
RegistroLivro LeRegistroLivro(sql::Dataset& tbLancamentos);

// ---------------------------------------------------------------------------
// The print configuration (the single row of ConfigImp).

struct ConfigImpressao
{
    int margemDir = 5;
    int margemEsq = 15;
    bool impPrecoComb = false;
    bool impVendasPrecoComb = false;

    bool operator==(const ConfigImpressao&) const = default;
};

// The current row of qrConfigImp; null flags read as false, and an empty
// table gives the defaults.
ConfigImpressao LeConfigImpressao(const sql::Dataset& qrConfigImp);

// ---------------------------------------------------------------------------
// Before any output.

// What a layout receives. The movement query is open on its first row.
struct LivroPreparado
{
    SelecaoLivro selecao;
    qint64 posto = 0;
    std::optional<int> combustivel; // empty: all fuels
    QDate dataInicial;
    QDate dataFinal;
    DadosPosto dadosPosto;
    ListaDistribuidoras distribuidoras;
    NumeracaoLivro numeracao;
    ConfigImpressao config;
    sql::Dataset* lancamentos = nullptr;
};

// Whether `data` counts as before the current fuel names for the checks of
// the window (on or before 01/01/2010).
bool PeriodoAntigo(const QDate& dataInicial);

// The checks and preparation that come before the layout, in order: the
// period, the station, the fuel descriptions (DefineCombustiveis), the
// distributors, the query, its rows, the first page number, the station's
// row in qrPostos. A failed check shows its message and gives nothing.
std::optional<LivroPreparado> PreparaLivro(TdmPrincipal& dm, sql::Dataset& tbLancamentos,
                                           const SelecaoLivro& selecao);

// ---------------------------------------------------------------------------
// The pages of a job, whatever the layout: the opening term, one daily page
// per movement row in the query's order and the closing term, each part only
// when it is ticked. A job with no part ticked has no pages.

enum class ParteLivro { Abertura, Lancamento, Encerramento };
enum class Termo { Abertura, Encerramento };

class PartesDoLivro
{
public:
    explicit PartesDoLivro(LivroPreparado& livro);

    int totalPaginas() const { return m_total; }
    // The part of page `indice` (from 0) of the job and, for a daily page,
    // the movement row (from 0). Throws std::out_of_range outside the job.
    std::pair<ParteLivro, int> parte(int indice) const;
    // The page number printed on page `indice` of the job.
    qint64 folha(int indice) const;
    // Movement row `linha` (from 0), the query moved there; pages may be
    // asked for in any order.
    RegistroLivro registro(int linha);

    LivroPreparado& livro() const { return m_livro; }

private:
    void vaiParaLinha(int linha);

    LivroPreparado& m_livro;
    std::optional<LeitorLancamentos> m_leitor;
    int m_total = 0;
    int m_linhaAtual = 0; // the query's row, from 0
};

} // namespace rzt
