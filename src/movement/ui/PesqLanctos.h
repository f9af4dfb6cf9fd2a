#pragma once

// The movement search: narrows the movement rows by station, fuel, period
// and invoice number; the row picked in the grid is the choice the entry
// window moves to.

#include <QDialog>
#include <QPointer>
#include <QVariantMap>
#include <optional>

class QComboBox;
class QLineEdit;
class QTableView;
class QToolButton;

namespace rzt::sql {
class Dataset;
}

namespace rzt::ui {

class ResultadoPesquisa;

class TfrmPesqLanctos : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPesqLanctos(QWidget* parent = nullptr);
    ~TfrmPesqLanctos() override;

    sql::Dataset& qrPesq() { return *m_qrPesq; }

    // Fuel, station and date of the current result row, while the result is
    // open and has rows (the window was left with a choice).
    std::optional<QVariantMap> escolha() const;

    void btPesquisarClick();
    // A double-click or Enter in the grid: closes with the current row as
    // the choice, when there is a result.
    void grdPesqEscolhe();

    QComboBox* cblkPosto = nullptr;
    QComboBox* cblkCombustivel = nullptr;
    QLineEdit* txtDe = nullptr;
    QLineEdit* txtAte = nullptr;
    QLineEdit* txtNF = nullptr;
    QTableView* grdPesq = nullptr;
    QToolButton* btPesquisar = nullptr;
    QToolButton* btFechar = nullptr;

public Q_SLOTS:
    // "Fechar", Esc and the window's close button: no choice.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    sql::Dataset* m_qrPesq = nullptr;
    ResultadoPesquisa* m_modelo = nullptr;
};

inline QPointer<TfrmPesqLanctos> frmPesqLanctos;

} // namespace rzt::ui
