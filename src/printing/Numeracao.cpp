#include "printing/Numeracao.h"

namespace rzt {

qint64 NumeracaoLivro::folhaLancamento(qint64 k) const
{
    if (!inicio) return k + 1;
    return abertura ? *inicio + k : *inicio + k - 1;
}

qint64 NumeracaoLivro::folhaFechamento() const
{
    if (!inicio) return linhas + 2;
    if (lancamentos) return folhaLancamento(linhas) + 1;
    // Without daily pages the closing term ends the book: after an opening
    // term it takes the book's last number, as it does without a first
    // number; alone, it is the page numbered N.
    return abertura ? UltimaFolha() : *inicio;
}

std::pair<qint64, qint64> NumeracaoLivro::faixaFechamento() const
{
    const qint64 ultima = folhaFechamento();
    return {ultima - linhas - 1, ultima};
}

} // namespace rzt
