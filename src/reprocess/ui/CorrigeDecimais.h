#pragma once

// Cuts the decimals off the volumes of every movement row, after the text
// of the rule that asks for whole meter readings.

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace rzt::ui {

class TfrmCorrigeDecimais : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCorrigeDecimais(QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr; // "Atualizar"
    QProgressBar* ProgressBar1 = nullptr;

    // "Atualizar": runs the statements, shows the box, closes the window.
    void Button1Click();

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_executando = false;
};

inline QPointer<TfrmCorrigeDecimais> frmCorrigeDecimais;

} // namespace rzt::ui
