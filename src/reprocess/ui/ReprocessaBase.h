#pragma once

// What the three reprocessing windows share: the station list, the fuel
// check list with "Selecionar todos", the progress bar and the tool bar
// with "&Reprocessa" and "&Sair", and the run itself. A run advances in
// slices between which the window handles its events: the bar moves, the
// window repaints, and "&Interromper" (or Sair, Esc, closing the window,
// after a question) stops it with the rows done kept.

#include "reprocess/Reprocessamento.h"

#include <QDialog>
#include <QMetaType>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QProgressBar;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace rzt::ui {

// What each item of the fuel list carries.
struct TCombustivel
{
    int Codigo = 0;
};

class ReprocessaBase : public QDialog
{
    Q_OBJECT
public:
    ~ReprocessaBase() override;

    QListWidget* lbPostos = nullptr;         // "Selecione o Posto"
    QTableWidget* clbCombustiveis = nullptr; // "Selecione o Combustível", column "Combustível"
    QCheckBox* ckTodos = nullptr;            // "Selecionar todos"
    QProgressBar* ProgressBar1 = nullptr;
    QToolButton* btReprocessa = nullptr;
    QToolButton* btInterrompe = nullptr;
    QToolButton* btSair = nullptr;

    // Selects the station with this code (as a click on it would).
    void selecionaPosto(qint64 codigo);
    // Ticks or unticks the fuel with this code.
    void marcaCombustivel(int codigo, bool marcado);
    TCombustivel combustivel(int linha) const;

    // The run of "&Reprocessa".
    void btReprocessaClick();
    bool executando() const { return m_executando; }
    // How long the run works between two looks at the window's events.
    std::chrono::milliseconds fatia{40};
    // Asks to stop the run in progress ("&Interromper" does it without asking).
    void btInterrompeClick();

public Q_SLOTS:
    void reject() override;

protected:
    ReprocessaBase(const QString& nome, const QString& titulo, TipoReprocesso tipo, QWidget* parent);

    // Puts a window's own controls under the two lists; they are disabled
    // with the lists while a run is on.
    void adicionaArea(QWidget* area);
    // The window's own part of the selection; false (after its box) when
    // something typed cannot be used.
    virtual bool completaSelecao(SelecaoReprocesso& selecao) = 0;
    // Called before a run starts (the progress bar is reset by every window).
    virtual void antesDeReprocessar() {}

    void closeEvent(QCloseEvent* e) override;

private:
    void montaLista();
    void lbPostosClick();
    void ckTodosClick();
    void setExecutando(bool sim);
    // Stop the run? With `fechar`, the window closes once it has stopped.
    void perguntaInterrupcao(bool fechar);

    TipoReprocesso m_tipo;
    QVBoxLayout* m_areaPropria = nullptr;
    QList<QWidget*> m_selecao;
    bool m_executando = false;
    bool m_interromper = false;
    bool m_fecharAoTerminar = false;
};

} // namespace rzt::ui

Q_DECLARE_METATYPE(rzt::ui::TCombustivel)
