#include "printing/LivroMatricial.h"

#include "data/DataModule.h"
#include "sql/Dataset.h"

#include <algorithm>
#include <stdexcept>

namespace rzt {

LivroMatricial::LivroMatricial(LivroPreparado& livro, TdmPrincipal& dm) : m_livro(livro)
{
    const SelecaoLivro& s = livro.selecao;
    m_termos.posto = livro.dadosPosto;
    m_termos.distribuidoras = livro.distribuidoras;
    m_termos.numeracao = livro.numeracao;
    m_termos.ordem = s.ordem;
    m_termos.dataInicial = livro.dataInicial;
    m_termos.dataFinal = livro.dataFinal;
    m_termos.umCombustivel = livro.combustivel.has_value();
    if (livro.combustivel) {
        m_termos.capacidades.append(
            {s.textoCombustivel,
             livro.dadosPosto.capacidade[std::size_t(std::clamp(*livro.combustivel, 0, 16))]});
    } else if (s.abertura || s.fechamento) {
        dm.DefineCombustiveis(livro.posto, livro.dataInicial < QDate(2010, 1, 1));
        for (int codigo : kOrdemCapacidadesMatricial)
            m_termos.capacidades.append(
                {dm.descricao(codigo), livro.dadosPosto.capacidade[std::size_t(codigo)]});
    }
    m_total =
        (s.abertura ? 1 : 0) + (s.lancamentos ? int(livro.numeracao.linhas) : 0) + (s.fechamento ? 1 : 0);
}

std::pair<LivroMatricial::Parte, int> LivroMatricial::parte(int indice) const
{
    if (indice < 0 || indice >= m_total) throw std::out_of_range("pagina fora do livro");
    const SelecaoLivro& s = m_livro.selecao;
    if (s.abertura) {
        if (indice == 0) return {Parte::Abertura, 0};
        --indice;
    }
    if (s.lancamentos) {
        if (indice < m_livro.numeracao.linhas) return {Parte::Lancamento, indice};
        indice -= int(m_livro.numeracao.linhas);
    }
    return {Parte::Encerramento, 0};
}

qint64 LivroMatricial::folha(int indice) const
{
    const auto [p, linha] = parte(indice);
    const NumeracaoLivro& n = m_livro.numeracao;
    switch (p) {
    case Parte::Abertura:
        return n.folhaAbertura();
    case Parte::Lancamento:
        return n.folhaLancamento(linha + 1);
    default:
        return n.folhaFechamento();
    }
}

void LivroMatricial::vaiParaLinha(int linha)
{
    sql::Dataset& q = *m_livro.lancamentos;
    if (linha == 0 || linha < m_linhaAtual - linha) {
        q.first();
        m_linhaAtual = 0;
    }
    for (; m_linhaAtual < linha; ++m_linhaAtual)
        q.next();
    for (; m_linhaAtual > linha; --m_linhaAtual)
        q.prior();
}

PaginaMatricial LivroMatricial::pagina(int indice)
{
    const auto [p, linha] = parte(indice);
    switch (p) {
    case Parte::Abertura:
        return TermoMatricial(m_termos, Termo::Abertura, folha(indice));
    case Parte::Lancamento:
        vaiParaLinha(linha);
        if (!m_leitor) m_leitor.emplace(*m_livro.lancamentos);
        return LancamentoMatricial(m_leitor->le(), m_livro.config, folha(indice));
    default:
        return TermoMatricial(m_termos, Termo::Encerramento, folha(indice));
    }
}

} // namespace rzt
