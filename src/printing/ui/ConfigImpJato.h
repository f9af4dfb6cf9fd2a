#pragma once

// The print configuration: the margins of the page-printer daily pages and
// the two switches that add prices and sales values to block 11 of every
// daily page. The row of ConfigImp is in edit for the whole life of the
// window; only "Gravar" stores it.

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QSpinBox;
class QToolButton;

namespace rzt::sql {
class Dataset;
}

namespace rzt::ui {

class TfrmConfigImpJato : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmConfigImpJato(QWidget* parent = nullptr);

    QSpinBox* seDir = nullptr;
    QSpinBox* seEsq = nullptr;
    QCheckBox* cbImpPreco = nullptr;
    QCheckBox* RzDBCheckBox1 = nullptr;
    QToolButton* ToolButton1 = nullptr; // "Restaura Padrões"
    QToolButton* btRestaura = nullptr;  // "&Gravar"
    QToolButton* btCopia = nullptr;     // "&Cancelar"

    void ToolButton1Click();
    void btRestauraClick();
    void btCopiaClick();

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void carrega();
    void grava(const char* campo, const QVariant& valor);

    sql::Dataset& m_q;
    bool m_carregando = false;
};

inline QPointer<TfrmConfigImpJato> frmConfigImpJato;

} // namespace rzt::ui
