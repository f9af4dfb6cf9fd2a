#pragma once

// The station search: criteria above, the stations found below; a double
// click or Enter on a station closes the window with qrPesq on it, "Fechar"
// closes qrPesq and the window (no choice).

#include <QAbstractTableModel>
#include <QDialog>
#include <QPointer>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace rzt::sql {
class Dataset;
}

namespace rzt::ui {

// The rows of the search, read once when the query opens (the stations of
// one search are few).
class ModeloPesqPostos : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void carrega(sql::Dataset& q);
    qint64 codigo(int linha) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<QStringList> m_linhas;
    std::vector<qint64> m_codigos;
};

class TfrmPesqPostos : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPesqPostos(QWidget* parent = nullptr);
    ~TfrmPesqPostos() override;

    sql::Dataset& qrPesq() { return *m_qrPesq; }

    // The criteria, in the order of CriteriosPesqPostos(); the state's is a combo.
    QList<QWidget*> criterios;
    QLineEdit* criterio(const QString& coluna) const;
    QComboBox* cbEstado = nullptr;
    QTableView* grdPesq = nullptr;
    QLabel* lblDica = nullptr;
    QToolButton* btPesquisar = nullptr;
    QToolButton* btFechar = nullptr;

    void btPesquisarClick();
    void btFecharClick();
    // Double click or Enter on the list: the current station is the choice.
    void escolhe();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList valores() const;

    std::unique_ptr<sql::Dataset> m_qrPesq;
    ModeloPesqPostos* m_modelo = nullptr;
    bool m_pesquisou = false;
};

inline QPointer<TfrmPesqPostos> frmPesqPostos;

} // namespace rzt::ui
