// RZT: daily stock register of fuel stations.

#include "core/InstallLayout.h"
#include "core/Messages.h"
#include "widgets/AbreForm.h"
#include "widgets/Application.h"
#include "app/ui/Artwork.h"
#include "widgets/MessageBoxSink.h"
#include "app/ui/Principal.h"
#include "app/ui/Splash.h"
#include "data/DataModule.h"
#include "data/ui/ConfigBD.h"
#include "maintenance/ui/Backup.h"
#include "sql/Errors.h"
#include "update/ui/VerificaAtualizacao.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

using namespace rzt;

int main(int argc, char** argv)
{
    ui::RztApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RZT"));
    // No display name: the platform would append it to every window's title,
    // and only the main window carries the product's name.
    // The menu entry installed with the program (packaging/): desktops match
    // the windows to it for their icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("br.com.veltrano.rzt"));
    QApplication::setApplicationVersion(TdmPrincipal::programVersion());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication::setWindowIcon(ui::programIcon());

    // Qt's own dialogs and buttons in Portuguese.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    ui::MessageBoxSink boxes;
    setMessageSink(&boxes);

    TdmPrincipal dm;
    setDmPrincipal(&dm);
    dm.programFolder = InstallLayout::current().databaseFolder;
    dm.hooks.showConfigBD = [] { ui::AbreForm(ui::formConfigBD, true); };
    // A check that fails says so and start-up goes on.
    dm.hooks.verificaAtualizacao = [](int flag) { ui::guarded([flag] { ui::VerificaAtualizacao(flag); }); };
    ui::TformConfigBD::restauraBackup = ui::TfrmBackup::restauraSomente;

    try {
        dm.DataModuleCreate();
    } catch (const ProgramExit& exit) {
        return exit.code;
    } catch (const std::exception& e) {
        // The general error box: the program still comes up.
        ui::reportError(e);
    }

    ui::AbreForm(ui::frmSplash, true);

    ui::frmPrincipal = new ui::TfrmPrincipal();
    ui::frmPrincipal->setAttribute(Qt::WA_DeleteOnClose);
    // Without a window manager "maximised" means nothing: start at the screen's size.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        ui::frmPrincipal->setGeometry(screen->availableGeometry());
    ui::frmPrincipal->showMaximized();
    if (dm.terminateRequested())
        QTimer::singleShot(0, &app, &QApplication::quit);

    return app.exec();
}
