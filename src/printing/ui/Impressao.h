#pragma once

// The book printing window: station, fuel, period, the parts to print, the
// order number and first page number, and the printer kind; it checks the
// selection and hands the book to its layout.

#include "printing/Livro.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace rzt::ui {

class TfrmImpressao : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmImpressao(QWidget* parent = nullptr);
    ~TfrmImpressao() override;

    sql::Dataset& tbLancamentos() { return *m_tbLancamentos; }

    // The selection as the controls show it.
    SelecaoLivro selecao() const;

    // Mode 'I' printer, 'T' preview on screen, 'A' PDF file.
    void ImprimeLivro(char modo);
    void cblkPostoClick();
    void rbLaserClick();

    QToolButton* btImprime = nullptr;
    QToolButton* btVisualizar = nullptr;
    QToolButton* btnArquivo = nullptr;
    QToolButton* btFechar = nullptr;
    QRadioButton* rbLaser = nullptr;
    QRadioButton* rbMatricial = nullptr;
    QComboBox* cblkPosto = nullptr;
    QComboBox* lkCombustivel = nullptr;
    QCheckBox* ckAbertura = nullptr;
    QCheckBox* ckLancamentos = nullptr;
    QCheckBox* ckFechamento = nullptr;
    QLineEdit* txtOrdem = nullptr;
    QLineEdit* dtData = nullptr;
    QLineEdit* txtNumeracao = nullptr;
    QLineEdit* dtDataInicial = nullptr;
    QLineEdit* dtDataFinal = nullptr;

private:
    void carregaCombustiveis(const QString& campo);

    sql::Dataset* m_tbLancamentos = nullptr;
};

inline QPointer<TfrmImpressao> frmImpressao;

} // namespace rzt::ui
