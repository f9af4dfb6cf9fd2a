#pragma once

// The movement entry window: one row of Dados per station, fuel and day,
// with the figures of the day kept on screen while the user types and a new
// day started from the previous one.

#include "movement/Calculos.h"
#include "movement/LancamentoDia.h"
#include "movement/Variacao.h"
#include "widgets/BarraCadastro.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace rzt::sql {
class Dataset;
}

namespace rzt::ui {

class FieldBinder;

class TfrmLancamentos : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmLancamentos(QWidget* parent = nullptr);
    ~TfrmLancamentos() override;

    sql::Dataset& tbLancamentos() { return *m_tb; }
    const FigurasMovimento& figuras() const { return m_figuras; }

    // Set by Cancela before it discards the row; while set, the fuel list
    // and the tank numbers check nothing.
    bool Cancela = false;
    // A price-type list is dropped down.
    bool Dropped = false;

    // Tool bar.
    void btIncluirClick();
    void btAlterarClick();
    void btExcluirClick();
    void btProcuraClick();
    void btGravaClick();
    void btCancelaClick();
    void btPrimeiroClick();
    void btAnteriorClick();
    void btProximoClick();
    void btUltimoClick();
    void btRetornaClick();

    // The figures of the row (all of them, or the closing part after a
    // measured closing stock was typed).
    void Calcula();
    void Fechamento();

    // Leaving the station list: the fuel list shows the station's descriptions.
    void cblkPostoExit();
    // Leaving the fuel list: the day's prices and the tanks' openings.
    void cblkCombustivelExit();
    // Tank slot k (0-based): refuses a number another slot has, else brings
    // the tank's closing stock and meters of its last day.
    void ValidaTanqueAbertura(int k);
    // A receiving tank or a nozzle line's tank must be one of the six slots.
    void ValidaTanqueExiste(QLineEdit* edit);
    void CarregaDiaAnterior(double tanque, const QString& colunaAbertura);
    // Leaving the volume of invoice i (0-based).
    void VerificaRecebimento(int i);
    // Nozzle line i (0-based) selling less than nothing: asks once for the
    // meters as they stand; false when the user wants to correct them (the
    // closing meter then has the keyboard).
    bool ConfirmaVendaNegativa(int i, bool mesmoSemFechamento);

    // Header.
    QComboBox* cblkPosto = nullptr;
    QLineEdit* txtData = nullptr;
    QToolButton* btHoje = nullptr;
    QToolButton* btLimpar = nullptr;
    QComboBox* cblkCombustivel = nullptr;
    QLineEdit* txtPrecoA = nullptr;
    QLineEdit* txtPrecoB = nullptr;

    QTabWidget* pcLancamentos = nullptr;
    QWidget* tsAbertura = nullptr;
    QWidget* tsRecebido = nullptr;
    QWidget* tsVendido = nullptr;
    QWidget* tsFechamento = nullptr;
    QWidget* tsObservacoes = nullptr;

    // "Abertura".
    std::array<QLineEdit*, kTanques> txtTQ{};
    std::array<QLineEdit*, kTanques> txtTanqueA{};
    QLabel* lblAbertura = nullptr;

    // "Volume Recebido".
    std::array<QLineEdit*, kNotas> txtNF{};
    std::array<QLineEdit*, kNotas> txtDescNF{};
    std::array<QLineEdit*, kNotas> txtTanqRec{};
    std::array<QLineEdit*, kNotas> txtVolRec{};
    QLabel* lblTotalRecebido = nullptr;
    QLabel* lblVolumeDisponivel = nullptr;

    // "Volume Vendido".
    std::array<QLineEdit*, kBicos> txtVendasTQ{};
    std::array<QLineEdit*, kBicos> txtVendasBQ{};
    std::array<QComboBox*, kBicos> cblkVendasPr{};
    std::array<QLineEdit*, kBicos> txtFechamento{};
    std::array<QLineEdit*, kBicos> txtAbertura{};
    std::array<QLineEdit*, kBicos> txtAfericoes{};
    std::array<QLabel*, kBicos> lblVendas{};

    // "Fechamento".
    QLabel* lblVendasBico = nullptr;
    QLabel* lblEstoqueEsc = nullptr;
    QLabel* lblEstFech = nullptr;
    QLabel* lblPerdas = nullptr;
    // Beside item 8: the percentage of a variation over the limit.
    QLabel* lblVariacao = nullptr;
    QLabel* lblValorVendas = nullptr;
    QLabel* lblValorAcum = nullptr;
    std::array<QLineEdit*, kTanques> txtTQFecha{};  // TQk, read only
    std::array<QLineEdit*, kTanques> txtTQFechaC{}; // book closing stock
    std::array<QLineEdit*, kTanques> txtTanqueF{};  // measured closing stock

    // "Observações".
    QPlainTextEdit* memObservacoes = nullptr;

    BotoesCadastro botoes;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaCabecalho();
    void montaAbertura();
    void montaRecebido();
    void montaVendido();
    void montaFechamento();
    void montaObservacoes();
    void montaBarra();
    void ligaCampos();
    void ordemDeTabulacao();

    bool editando() const;
    void atualizaBotoes();
    // While browsing the window itself holds the keyboard, so that the Alt
    // keys of the tool bar work at once.
    void seguraOTeclado();
    void limpaFiguras();
    // The checks of Grava that name a field at fault; false: the save stops.
    bool dadosDoDiaAceitos();
    void vaiParaCampo(const QString& coluna);
    BarraCadastro* m_barra = nullptr;
    void atualizaCampoCombustivel();
    void mostraFiguras();
    void mostraVariacao(const Variacao& variacao, const LimiteVariacao& limite);
    // A day over the limit asks for a remark before it is saved; false: the
    // user went to write it.
    bool variacaoAceita();
    void aplica(const ResultadoCalculo& resultado);
    EdicoesMovimento edicoes() const;
    ChaveLancamento chave() const;
    void saiuDe(QWidget* control, const QString& field);
    bool teclaEnter(QWidget* w);
    bool teclaAcima(QWidget* w);
    void vaiPara(QWidget* pagina, QWidget* controle, Qt::FocusReason motivo = Qt::TabFocusReason);

    sql::Dataset* m_tb = nullptr;
    FieldBinder* m_binder = nullptr;
    FigurasMovimento m_figuras;
    // What the last recomputation pre-filled as measured closing stocks.
    Preenchimento m_preenchido{};
    // Per nozzle line, the negative sale the user confirmed.
    std::array<std::optional<double>, kBicos> m_vendaConfirmada{};
    // Station, fuel and day of the row when Alterar started.
    ChaveLancamento m_chaveOriginal;
    QString m_campoCombustivel;
    QWidget* m_cabecalho = nullptr;
};

inline QPointer<TfrmLancamentos> frmLancamentos;

} // namespace rzt::ui
