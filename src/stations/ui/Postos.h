#pragma once

// The station register: one row of RZT at a time, its company data in
// edits and, per fuel, capacity and distributor in a grid.

#include "stations/CadastroPostos.h"
#include "widgets/BarraCadastro.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace rzt::sql {
class Dataset;
}

namespace rzt::ui {

class FieldBinder;
class GradeCombustiveis;

class TfrmPostos : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmPostos(QWidget* parent = nullptr);
    ~TfrmPostos() override;

    sql::Dataset& tbPostos() { return *m_tbPostos; }

    QWidget* plCadastro = nullptr;
    QLineEdit* txtNome = nullptr;
    QLineEdit* txtTelefone = nullptr;
    QLineEdit* txtFantasia = nullptr;
    QLineEdit* txtFax = nullptr;
    QLineEdit* txtCep = nullptr;
    QLineEdit* txtEndereco = nullptr;
    QLineEdit* txtNumero = nullptr;
    QLineEdit* txtComplemento = nullptr;
    QLineEdit* txtBairro = nullptr;
    QLineEdit* txtCidade = nullptr;
    QLineEdit* txtIBGE = nullptr;
    QComboBox* cbEstado = nullptr;
    QLineEdit* txtCNPJ = nullptr;
    QLineEdit* txtIE = nullptr;
    QLineEdit* txtIM = nullptr;
    QLineEdit* txtJunta = nullptr;
    QLineEdit* txtContribuinte = nullptr;
    QLineEdit* txtCPF = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtContabilista = nullptr;
    QLineEdit* txtCRC = nullptr;
    QRadioButton* rbPerfilA = nullptr;
    QRadioButton* rbPerfilB = nullptr;
    QRadioButton* rbPerfilC = nullptr;
    QRadioButton* rbDesobrigado = nullptr;
    GradeCombustiveis* grdCombustiveis = nullptr;

    BotoesCadastro botoes;

    // Cancela and Testa: see ChecagemDocumentos.
    const ChecagemDocumentos& checagem() const { return m_checagem; }

    void MontaGrade();
    void CarregaGrade();
    void SalvaGrade();

    void btIncluirClick();
    void btAlterarClick();
    void btExcluirClick();
    void btProcuraClick();
    void btGravaClick();
    void btCancelaClick();

    bool editando() const;
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    void ligaCampos();
    void atualizaBotoes();
    BarraCadastro* m_barra = nullptr;
    void aoSairDoCampo(QWidget* control);
    void pergunta(const QString& texto, QWidget* voltarPara);
    void atualizaListaDePostos();

    std::unique_ptr<sql::Dataset> m_tbPostos;
    FieldBinder* m_binder = nullptr;
    ChecagemDocumentos m_checagem;
    // Whether the last focus change out of an edit was the user leaving it
    // (not a message box or another program taking the focus).
    bool m_saidaDoUsuario = false;
};

inline QPointer<TfrmPostos> frmPostos;

} // namespace rzt::ui
