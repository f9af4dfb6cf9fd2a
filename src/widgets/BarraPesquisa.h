#pragma once

// The head of the search windows: the tool bar with "Pesquisar" at the left
// and "Fechar" at the right, and the hint on how to pick a result.

#include <QFrame>
#include <functional>

class QLabel;
class QToolButton;

namespace rzt::ui {

class BarraPesquisa : public QFrame
{
    Q_OBJECT
public:
    // Each button runs its action inside guarded().
    BarraPesquisa(QWidget* janela, std::function<void()> pesquisar, std::function<void()> fechar);

    QToolButton* btPesquisar = nullptr;
    QToolButton* btFechar = nullptr;
};

// "Dica: Clique duas vezes ... ENTER para ir para o registro desejado.", in navy.
QLabel* novaDicaPesquisa(QWidget* pai);

} // namespace rzt::ui
