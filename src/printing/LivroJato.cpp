/*
 * Builds the pages of the inkjet book. VerificaPartesJato requires at least one ticked part before
 * a job starts. LivroJato fills the term data once from the prepared book and then hands out each
 * page by index, using PartesDoLivro for the part and the movement row.
 */
#include "printing/LivroJato.h"

#include "core/Messages.h"
#include "data/DataModule.h"

namespace rzt {

bool VerificaPartesJato(const SelecaoLivro& s)
{
    // With no part ticked, the job would have no pages, so it stops here with a message.
    if (s.abertura || s.lancamentos || s.fechamento) return true;
    showMessage(
        QStringLiteral("Marque ao menos uma das opções a imprimir: Abertura, Lançamentos ou Fechamento."),
        QStringLiteral("Atenção"), MessageIcon::Information);
    return false;
}

LivroJato::LivroJato(LivroPreparado& livro, const TdmPrincipal& dm) : m_partes(livro)
{
    m_termos.posto = livro.dadosPosto;
    m_termos.ordem = livro.selecao.ordem;
    // The start number is printed as typed and trimmed, and only when one was given.
    m_termos.inicio = livro.numeracao.inicio ? livro.selecao.numeracao.trimmed() : QString();
    m_termos.dataInicial = livro.dataInicial;
    m_termos.dataFinal = livro.dataFinal;
    m_termos.numeracao = livro.numeracao;
    m_termos.capacidades = PreencheSlots(livro.dadosPosto, livro.combustivel,
                                         [&dm](int codigo) { return dm.descricao(codigo); });
    m_termos.distribuidoras = MemoDistribuidoras(livro.distribuidoras);
}

Pagina LivroJato::pagina(int indice)
{
    const auto [parte, linha] = m_partes.parte(indice);
    switch (parte) {
    case ParteLivro::Abertura:
        return TermoJato(m_termos, Termo::Abertura);
    case ParteLivro::Lancamento:
        // Only daily pages read a movement row and move the query; the terms reuse the data filled
        // in by the constructor.
        return LancamentoJato(m_partes.registro(linha), m_partes.livro().config, folha(indice));
    default:
        return TermoJato(m_termos, Termo::Encerramento);
    }
}

} // namespace rzt
