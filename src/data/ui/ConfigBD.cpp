/*
 * Shows the dialog that asks for the database folder, filled in from the "Dados/Banco" setting.
 * Confirming checks that the folder holds the database file. If the folder exists but has no file,
 * it offers to create a blank database there. When the file is found, it writes the folder back to
 * the setting and accepts. Cancelling asks the data module, when there is one, to terminate and
 * then rejects. A hidden restore button, and the import button, both put a folder into the path
 * field and run the same confirmation.
 */
#include "data/ui/ConfigBD.h"

#include "core/InstallLayout.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "data/BancoEmBranco.h"
#include "data/DataModule.h"
#include "importing/ui/ImportaMdb.h"
#include "widgets/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rzt::ui {

TformConfigBD::TformConfigBD(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("formConfigBD"));
    setWindowTitle(QStringLiteral("Configuração do banco de dados do sistema"));

    auto* label = new QLabel(QStringLiteral("Informe o caminho onde está o banco de dados"), this);
    txtCaminho = new QLineEdit(this);
    txtCaminho->setObjectName(QStringLiteral("txtCaminho"));
    txtCaminho->setMinimumWidth(360);
    btProcura = new QToolButton(this);
    btProcura->setObjectName(QStringLiteral("btProcura"));
    btProcura->setText(QStringLiteral("..."));
    btProcura->setToolTip(QStringLiteral("Clique aqui para selecionar a pasta onde está o banco de dados"));
    auto* example = new QLabel(QStringLiteral("Exemplo: F:\\Arquivos de Programas\\Veltrano Sistemas\\RZT"), this);
    QFont small = example->font();
    small.setItalic(true);
    example->setFont(small);

    btConfirma = new QPushButton(QStringLiteral("&Confirma"), this);
    btConfirma->setObjectName(QStringLiteral("btConfirma"));
    btConfirma->setToolTip(QStringLiteral("Confirma"));
    btConfirma->setDefault(true);
    btCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    btCancela->setObjectName(QStringLiteral("btCancela"));
    btRestaurar = new QPushButton(QStringLiteral("&Restaurar Backup"), this);
    btRestaurar->setObjectName(QStringLiteral("btRestaurar"));
    btRestaurar->setVisible(false);
    btRestaurar->setEnabled(false);

    // The import hands over the folder it wrote to. Running the confirm step here means the
    // setting is written and the dialog closes without a second click, as long as the database
    // file is in that folder.
    btImportaWindows = botaoImportaDoWindows(this, [this](const QString& pasta) {
        txtCaminho->setText(QDir::toNativeSeparators(pasta));
        btConfirmaClick();
    });

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(txtCaminho, 1);
    pathRow->addWidget(btProcura);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btRestaurar);
    buttons->addWidget(btImportaWindows);
    buttons->addStretch();
    buttons->addWidget(btConfirma);
    buttons->addWidget(btCancela);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(pathRow);
    layout->addWidget(example);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    connect(btConfirma, &QPushButton::clicked, this, &TformConfigBD::btConfirmaClick);
    connect(btCancela, &QPushButton::clicked, this, &TformConfigBD::btCancelaClick);
    connect(btProcura, &QToolButton::clicked, this, &TformConfigBD::btProcuraClick);
    connect(btRestaurar, &QPushButton::clicked, this, &TformConfigBD::btRestaurarClick);

    // Keys reach the window before its controls.
    installEventFilter(this);
    // Only the controls that exist at this point get the filter. A widget added later would not
    // reveal the restore button.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    move(0, 0);
    // This is the folder that btConfirmaClick last stored, so reopening the dialog shows the
    // previous choice.
    txtCaminho->setText(Settings::read(QStringLiteral("Dados"), QStringLiteral("Banco")));
}

bool TformConfigBD::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        // The key being pressed also counts as held. So pressing Shift while Ctrl is down, or Ctrl
        // while Shift is down, is enough to show and enable the restore button.
        const bool shift = mods & Qt::ShiftModifier || key->key() == Qt::Key_Shift;
        const bool ctrl = mods & Qt::ControlModifier || key->key() == Qt::Key_Control;
        if (shift && ctrl) {
            btRestaurar->setEnabled(true);
            btRestaurar->setVisible(true);
        }
    }
    // The filter only watches: every event still goes on to the base class and from there to its
    // control.
    return QDialog::eventFilter(watched, event);
}

void TformConfigBD::btProcuraClick()
{
    const QString chosen = fileDialogs().existingDirectory(this, QStringLiteral("Selecione a pasta está o banco de dados"),
                                                           QDir::homePath());
    if (!chosen.isEmpty())
        txtCaminho->setText(QDir::toNativeSeparators(chosen));
}

void TformConfigBD::btConfirmaClick()
{
    QString folder = txtCaminho->text().trimmed();
    // Trailing slashes are removed, but a lone "/" is kept so the root stays a path: "/dados//"
    // becomes "/dados". Backslashes are left as they are.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString file = QDir(folder).filePath(TdmPrincipal::databaseFileName());

    // The offer is made only for an existing folder that lacks the file. If the answer is No, or
    // creation throws, control falls through to the check below, which then reports the path as
    // invalid.
    if (!folder.isEmpty() && !QFileInfo::exists(file) && QFileInfo(folder).isDir()) {
        // A new user has no installer that places a database: offer a blank one.
        const auto answer = showMessage(QStringLiteral("Não há banco de dados nesta pasta.\r"
                                                       "Deseja criar um banco de dados em branco nela?"),
                                        QStringLiteral("Confirmação"), MessageIcon::Question, Yes | No, No);
        if (answer == Yes) {
            try {
                criaBancoEmBranco(folder);
            } catch (const std::exception& e) {
                showMessage(QStringLiteral("Não foi possível criar o banco de dados:\r") + QString::fromUtf8(e.what()),
                            QStringLiteral("Erro"), MessageIcon::Error);
            }
        }
    }

    // This check runs again after a blank database was created, so the setting is written only
    // when the file really exists. On failure the dialog stays open with the focus back on the
    // path.
    if (folder.isEmpty() || !QFileInfo::exists(file)) {
        showMessage(QStringLiteral("O caminho informado não é válido!"), QStringLiteral("Aviso"), MessageIcon::Warning);
        txtCaminho->setFocus();
        return;
    }
    Settings::write(QStringLiteral("Dados"), QStringLiteral("Banco"), folder);
    accept();
}

void TformConfigBD::btCancelaClick()
{
    // With no data module, only the dialog is rejected.
    if (TdmPrincipal* dm = dmPrincipal())
        dm->requestTerminate();
    reject();
}

void TformConfigBD::btRestaurarClick()
{
    // The hook stays empty until the backup module assigns it; until then the button does nothing.
    if (!restauraBackup)
        return;
    // An installed program restores into the user's data folder, which a
    // first start may not have made yet.
    const QString pasta = InstallLayout::current().databaseFolder;
    QDir().mkpath(pasta);
    // The hook takes the path by reference and may change it. Whatever text it leaves is
    // confirmed, and btConfirmaClick drops the trailing slash, so "pasta/" is stored as "pasta".
    QString caminho = pasta + QLatin1Char('/');
    if (restauraBackup(caminho)) {
        txtCaminho->setText(caminho);
        btConfirmaClick();
    }
}

} // namespace rzt::ui
