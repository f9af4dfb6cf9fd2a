// rzt-cli cria-banco and primeiro-uso.

#include "Command.h"
#include "data/BancoEmBranco.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Takes exactly one argument, the folder, and exits with 2 otherwise. The database itself is made
// by criaBancoEmBranco. The printed path is the folder joined with Dados.mdb, so a relative folder
// is printed as given.
int criaBanco(const QStringList& args)
{
    if (args.size() != 1) {
        rzt::cli::printErr(QStringLiteral("Uso: rzt-cli cria-banco PASTA"));
        return 2;
    }
    rzt::criaBancoEmBranco(args.first());
    rzt::cli::printOut(QStringLiteral("Banco de dados criado: %1")
                           .arg(QDir(args.first()).filePath(QStringLiteral("Dados.mdb"))));
    return 0;
}

// First use on a new machine: when no database folder is configured and none
// lies beside the program, create a blank database in the user's data
// folder and point the settings at it. Does nothing otherwise.
int primeiroUso(const QStringList& args)
{
    if (!args.isEmpty()) {
        rzt::cli::printErr(QStringLiteral("Uso: rzt-cli primeiro-uso"));
        return 2;
    }
    const QString configured = rzt::Settings::read(QStringLiteral("Dados"), QStringLiteral("Banco"));
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Dados.mdb"));
    // Any one of three sources counts as a database already being set up: the user setting, a
    // Dados.mdb beside the executable, or the system-wide setting. In each of these cases the
    // command succeeds silently with 0 and changes nothing.
    if (!configured.isEmpty() || QFileInfo::exists(beside) ||
        !rzt::Settings::readSystem(QStringLiteral("Dados"), QStringLiteral("Banco")).isEmpty())
        return 0;

    // The database goes in an RZT folder under Qt's generic data location, for example
    // ~/.local/share/RZT on Linux.
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                               .filePath(QStringLiteral("RZT"));
    // A Dados.mdb already in that folder is kept rather than recreated. A run after the setting
    // was cleared therefore reuses it, and the setting is rewritten to point at it either way.
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Dados.mdb")))) {
        rzt::criaBancoEmBranco(folder);
        rzt::cli::printOut(QStringLiteral("Banco de dados em branco criado em %1").arg(folder));
    }
    rzt::Settings::write(QStringLiteral("Dados"), QStringLiteral("Banco"), folder);
    rzt::cli::printOut(QStringLiteral("Configuração gravada em %1").arg(rzt::Settings::filePath()));
    return 0;
}

const rzt::cli::Registration criaBancoReg{"cria-banco", "PASTA",
                                          "Cria PASTA/Dados.mdb, um banco de dados em branco (não sobrescreve)",
                                          &criaBanco};
const rzt::cli::Registration primeiroUsoReg{
    "primeiro-uso", "",
    "Sem banco configurado, cria um banco em branco na pasta de dados do usuário e aponta a configuração para ele",
    &primeiroUso};

} // namespace
