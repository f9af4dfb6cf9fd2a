#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

namespace rzt::ui {

// "Parâmetros do sistema": the proxy the version check and the update go
// through. The values take effect at the next start of the program.
class TfrmParametros : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmParametros(QWidget* parent = nullptr);

    QLineEdit* txtServidorProxy = nullptr;
    QLineEdit* txtPortaProxy = nullptr;
    QLineEdit* txtUsuarioProxy = nullptr;
    QLineEdit* txtSenhaProxy = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancela = nullptr;
    QPushButton* btnAplica = nullptr;

    // False when nothing was saved (a port that is not a number).
    bool SalvaParametros();
    void btnOkClick();
    void btnAplicaClick();
};

inline QPointer<TfrmParametros> frmParametros;

} // namespace rzt::ui
