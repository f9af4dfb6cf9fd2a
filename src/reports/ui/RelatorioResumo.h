#pragma once

// The three summary-report windows share one shape: the period, the station
// and the fuel to report, and a tool bar that sends the report to the
// printer, the preview or a PDF file. Each window differs only in its report
// (and the fuel balance's station box clears with the Delete key).

#include "reports/Relatorios.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QToolButton;

namespace rzt {
namespace sql {
class Dataset;
}

namespace ui {

class TfrmRelatorioResumo : public QWidget
{
    Q_OBJECT
public:
    enum class Saida { Impressora, Tela, Pdf };

    TfrmRelatorioResumo(TipoRelatorio tipo, const QString& titulo, QSize area, QWidget* parent = nullptr);
    ~TfrmRelatorioResumo() override;

    TipoRelatorio tipo() const { return m_tipo; }
    sql::Dataset& qrRelatorio() { return *m_qrRelatorio; }
    // The selection as the controls show it.
    SelecaoRelatorio selecao() const;

    void lkPostoClick();
    void GeraRelatorio(Saida saida);

    QToolButton* btImprime = nullptr;
    QToolButton* btVisualiza = nullptr;
    QToolButton* btPdf = nullptr;
    QToolButton* btFecha = nullptr;
    QDateEdit* dtInicial = nullptr;
    QDateEdit* dtFinal = nullptr;
    QComboBox* lkPosto = nullptr;
    QComboBox* lkCombustivel = nullptr;

protected:
    // The Delete key in the station box clears it.
    void limpaPostoComDelete();
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void carregaCombustiveis(const QString& campo);

    TipoRelatorio m_tipo;
    sql::Dataset* m_qrRelatorio = nullptr;
    bool m_deleteLimpaPosto = false;
};

// Fuel balance ("Saldo de Combustível").
class TfrmImpSCombust : public TfrmRelatorioResumo
{
    Q_OBJECT
public:
    explicit TfrmImpSCombust(QWidget* parent = nullptr);
};
inline QPointer<TfrmImpSCombust> frmImpSCombust;

// Sales ("Saldo de Vendas").
class TfrmImpSVenda : public TfrmRelatorioResumo
{
    Q_OBJECT
public:
    explicit TfrmImpSVenda(QWidget* parent = nullptr);
};
inline QPointer<TfrmImpSVenda> frmImpSVenda;

// Receipts ("Saldo de Recebimentos").
class TfrmImpSRecebimentos : public TfrmRelatorioResumo
{
    Q_OBJECT
public:
    explicit TfrmImpSRecebimentos(QWidget* parent = nullptr);
};
inline QPointer<TfrmImpSRecebimentos> frmImpSRecebimentos;

} // namespace ui
} // namespace rzt
