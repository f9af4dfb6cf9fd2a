#pragma once

// Page numbers of the book, the same on both printer kinds.
//
// The book always counts one opening term, one page per movement row and one
// closing term, whether or not each part is printed. Without a first number
// the book starts at 1 and the daily pages at 2; with one (N), the first part
// printed carries N and the parts after it follow.

#include <QtGlobal>
#include <optional>
#include <utility>

namespace rzt {

struct NumeracaoLivro
{
    qint64 linhas = 0;            // R, the movement rows
    std::optional<qint64> inicio; // N, "Iniciar no Nº"; empty when blank
    bool abertura = true;
    bool lancamentos = true;
    bool fechamento = true;

    qint64 PrimeiraFolha() const { return inicio.value_or(1); }
    qint64 TotalFolhas() const { return linhas + 2; }
    qint64 UltimaFolha() const { return inicio ? linhas + *inicio + 1 : linhas + 2; }

    qint64 folhaAbertura() const { return PrimeiraFolha(); }
    // The daily page of the k-th row (from 1).
    qint64 folhaLancamento(qint64 k) const;
    qint64 folhaFechamento() const;
    // The first and last page numbers the closing term states: the whole
    // book, reckoned back from the numbers actually printed.
    std::pair<qint64, qint64> faixaFechamento() const;
};

} // namespace rzt
