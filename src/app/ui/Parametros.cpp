/*
 * Builds the proxy parameters dialog. Its four fields are filled from LeConfiguracaoProxy when the
 * dialog is made, and its buttons hand the four texts to rzt::SalvaParametros. OK saves and closes
 * only when the save goes through; Aplicar saves and keeps the dialog open; Cancelar closes
 * without saving. A rejected port keeps the dialog open, shows a warning and selects the port
 * field.
 */
#include "app/ui/Parametros.h"

#include "core/ConfiguracaoProxy.h"
#include "core/Messages.h"
#include "widgets/Application.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rzt::ui {

TfrmParametros::TfrmParametros(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmParametros"));
    setWindowTitle(QStringLiteral("Parâmetros do sistema"));

    auto* grupo = new QGroupBox(QStringLiteral("Servidor Proxy"), this);
    txtServidorProxy = new QLineEdit(grupo);
    txtServidorProxy->setObjectName(QStringLiteral("txtServidorProxy"));
    txtServidorProxy->setMinimumWidth(220);
    txtPortaProxy = new QLineEdit(grupo);
    txtPortaProxy->setObjectName(QStringLiteral("txtPortaProxy"));
    txtPortaProxy->setMaxLength(5);
    txtPortaProxy->setFixedWidth(64);
    // The validator accepts only 1 to 65535 as a finished value. Text it rates as intermediate,
    // such as an empty field, can still be there when saving, so SalvaParametros checks the port
    // again.
    txtPortaProxy->setValidator(new QIntValidator(1, 65535, txtPortaProxy));
    txtUsuarioProxy = new QLineEdit(grupo);
    txtUsuarioProxy->setObjectName(QStringLiteral("txtUsuarioProxy"));
    txtSenhaProxy = new QLineEdit(grupo);
    txtSenhaProxy->setObjectName(QStringLiteral("txtSenhaProxy"));
    // Password echo hides the text on screen only; text() still returns it in full for saving.
    txtSenhaProxy->setEchoMode(QLineEdit::Password);

    // Each label's & letter, pressed with Alt, moves focus to its buddy field.
    auto* lblServidor = new QLabel(QStringLiteral("&Servidor"), grupo);
    lblServidor->setBuddy(txtServidorProxy);
    auto* lblPorta = new QLabel(QStringLiteral("&Porta"), grupo);
    lblPorta->setBuddy(txtPortaProxy);
    auto* lblUsuario = new QLabel(QStringLiteral("&Nome de usuário"), grupo);
    lblUsuario->setBuddy(txtUsuarioProxy);
    auto* lblSenha = new QLabel(QStringLiteral("S&enha"), grupo);
    lblSenha->setBuddy(txtSenhaProxy);

    // Server and port share a row with ":" between them, as host:port. The user and password
    // fields span all three columns.
    auto* grade = new QGridLayout(grupo);
    grade->addWidget(lblServidor, 0, 0);
    grade->addWidget(lblPorta, 0, 2);
    grade->addWidget(txtServidorProxy, 1, 0);
    grade->addWidget(new QLabel(QStringLiteral(":"), grupo), 1, 1);
    grade->addWidget(txtPortaProxy, 1, 2);
    grade->addWidget(lblUsuario, 2, 0);
    grade->addWidget(txtUsuarioProxy, 3, 0, 1, 3);
    grade->addWidget(lblSenha, 4, 0);
    grade->addWidget(txtSenhaProxy, 5, 0, 1, 3);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // As the default button, OK is pressed by Enter in any of the fields.
    btnOk->setDefault(true);
    btnCancela = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    btnAplica = new QPushButton(QStringLiteral("&Aplicar"), this);
    btnAplica->setObjectName(QStringLiteral("btnAplica"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancela);
    botoes->addWidget(btnAplica);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addLayout(botoes);

    // OK and Aplicar run through guarded, the same wrapper the main window uses for its commands.
    connect(btnOk, &QPushButton::clicked, this, [this] { guarded([this] { btnOkClick(); }); });
    connect(btnAplica, &QPushButton::clicked, this, [this] { guarded([this] { btnAplicaClick(); }); });
    // Cancel only rejects: edits since the last Aplicar are dropped, but anything already applied
    // stays saved.
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);

    // The fields show the settings as they are when the dialog is built, not when it is shown
    // later.
    const ConfiguracaoProxy proxy = LeConfiguracaoProxy();
    txtServidorProxy->setText(proxy.servidor);
    txtPortaProxy->setText(proxy.porta);
    txtUsuarioProxy->setText(proxy.usuario);
    txtSenhaProxy->setText(proxy.senha);
}

bool TfrmParametros::SalvaParametros()
{
    const ResultadoParametros r = rzt::SalvaParametros(
        {txtServidorProxy->text(), txtPortaProxy->text(), txtUsuarioProxy->text(), txtSenhaProxy->text()});
    // Only a rejected port is reported; every other result counts as saved.
    if (r == ResultadoParametros::PortaInvalida) {
        showMessage(QStringLiteral("A porta do proxy deve ser um número de 1 a 65535."),
                    QStringLiteral("Aviso"), MessageIcon::Warning);
        // Focus and selection let the user type straight over the rejected port.
        txtPortaProxy->setFocus();
        txtPortaProxy->selectAll();
        return false;
    }
    return true;
}

void TfrmParametros::btnOkClick()
{
    // accept is reached only when saving went through, so a bad port leaves the dialog open.
    if (SalvaParametros()) accept();
}

void TfrmParametros::btnAplicaClick()
{
    // The result is ignored: the warning has already been shown, and the dialog stays open either
    // way.
    SalvaParametros();
}

} // namespace rzt::ui
