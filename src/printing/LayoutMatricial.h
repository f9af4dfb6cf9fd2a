#pragma once

// The dot-matrix book: the opening and closing terms and the daily page, each
// written on one 80 x 66 page.

#include "printing/Livro.h"
#include "printing/PaginaMatricial.h"

#include <QList>
#include <QString>
#include <utility>

namespace rzt {

// What the terms print besides the station and the distributors.
struct DadosTermos
{
    DadosPosto posto;
    ListaDistribuidoras distribuidoras;
    NumeracaoLivro numeracao;
    QString ordem;     // "Nº de Ordem"
    QDate dataInicial; // the opening term's date
    QDate dataFinal;   // the closing term's date
    bool umCombustivel = false;
    // One fuel: its name as the window's fuel list shows it and the
    // station's capacity text for it. All fuels: description and capacity
    // text of every fuel in kOrdemCapacidadesMatricial order (empty
    // capacities included; they print nothing).
    QList<std::pair<QString, QString>> capacidades;
};

// Capacity columns the terms flow when all fuels are printed, by fuel code.
inline constexpr std::array<int, 16> kOrdemCapacidadesMatricial = {2, 5,  1,  4,  3,  6,  9,  8,
                                                                   7, 10, 11, 12, 13, 14, 15, 16};

PaginaMatricial TermoMatricial(const DadosTermos& dados, Termo termo, qint64 folha);

// The lines of block 11 built from the configuration and the row, each
// wrapped at blanks to kLarguraLinhasPreco columns.
inline constexpr int kLarguraLinhasPreco = 35;
QStringList LinhasPreco(const RegistroLivro& registro, const ConfigImpressao& config);
// Greedy wrap at blanks; a word longer than the width is cut.
QStringList QuebraLinha(const QString& linha, int largura);

PaginaMatricial LancamentoMatricial(const RegistroLivro& registro, const ConfigImpressao& config,
                                    qint64 folha);

// The value of the day's sales of item 10.1: each nozzle's sale times the
// price of its type (1 cash, 2 credit, any other adds nothing), each product
// rounded to four decimals, ties to even.
Currency ValorVendasDia(const LinhaMovimento& linha);

} // namespace rzt
