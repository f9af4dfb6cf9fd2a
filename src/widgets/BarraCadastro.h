#pragma once

// The tool bar of the register windows (stations, daily movement): the
// eleven buttons with their captions and Alt letters, what each runs, and the
// rule that enables them for the state and position of the window's dataset.

#include <QFrame>
#include <QString>
#include <functional>

class QToolButton;

namespace rzt::sql {
class Dataset;
}

namespace rzt::ui {

// The buttons, in the order of the bar.
struct BotoesCadastro
{
    QToolButton* btIncluir = nullptr;
    QToolButton* btAlterar = nullptr;
    QToolButton* btExcluir = nullptr;
    QToolButton* btProcura = nullptr;
    QToolButton* btGrava = nullptr;
    QToolButton* btCancela = nullptr;
    QToolButton* btPrimeiro = nullptr;
    QToolButton* btAnterior = nullptr;
    QToolButton* btProximo = nullptr;
    QToolButton* btUltimo = nullptr;
    QToolButton* btRetorna = nullptr;
};

class BarraCadastro : public QFrame
{
    Q_OBJECT
public:
    // Hints of the buttons, in the order of the bar; empty: no hint.
    struct Dicas
    {
        QString incluir, alterar, excluir, procura, grava, cancela, primeiro, anterior, proximo, ultimo, retorna;
    };
    // What each button runs, inside guarded(); an empty one runs nothing.
    struct Acoes
    {
        std::function<void()> incluir, alterar, excluir, procura, grava, cancela, primeiro, anterior, proximo,
            ultimo, retorna;
    };
    BarraCadastro(const Dicas& dicas, const Acoes& acoes, QWidget* parent = nullptr);

    const BotoesCadastro& botoes() const { return m_botoes; }

    // Incluir to Cancela run the window's handlers of the same names
    // (btIncluirClick ... btCancelaClick).
    template <class Janela> static void ligaEdicao(Acoes& acoes, Janela* janela)
    {
        acoes.incluir = [janela] { janela->btIncluirClick(); };
        acoes.alterar = [janela] { janela->btAlterarClick(); };
        acoes.excluir = [janela] { janela->btExcluirClick(); };
        acoes.procura = [janela] { janela->btProcuraClick(); };
        acoes.grava = [janela] { janela->btGravaClick(); };
        acoes.cancela = [janela] { janela->btCancelaClick(); };
    }

    // Incluir and Fechar while browsing; Alterar, Excluir and Procurar on a
    // current row while browsing; Grava and Cancela while editing or
    // inserting; the moves while browsing away from the first or last row.
    void atualiza(sql::Dataset& tb);

private:
    BotoesCadastro m_botoes;
};

} // namespace rzt::ui
