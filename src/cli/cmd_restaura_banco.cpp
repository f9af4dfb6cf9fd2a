// rzt-cli restaura-banco: the database restore of the backup window, from
// the command line. Further volumes are taken from beside the archive.

#include "ArquivoComum.h"
#include "Command.h"
#include "core/Settings.h"
#include "data/DataModule.h"
#include "maintenance/RestauraBanco.h"
#include "maintenance/archive/BackupFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

using namespace rzt;
using cli::printErr;
using cli::printOut;

int restauraBanco(const QStringList& args)
{
    if (args.size() != 2) {
        printErr(QStringLiteral("Uso: rzt-cli restaura-banco ARQUIVO.bkp PASTA"));
        return 2;
    }
    const QString archive = args[0];
    // The folder is made absolute before it is created, restored into and printed.
    const QString folder = QDir(args[1]).absolutePath();
    // An unreadable archive exits with 1 before any folder is created.
    if (!cli::isReadableFile(archive)) return 1;
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        printErr(QStringLiteral("Impossível criar a pasta %1").arg(folder));
        return 1;
    }

    TBackupFile bf;
    bf.setCompressionLevel(clMax);
    // The compression level is set and the further volumes next to the archive are attached before
    // the restore starts. reportErrors is connected beforehand as well.
    cli::volumesBeside(bf, archive);
    cli::reportErrors(bf);
    DatabaseRestore result;
    try {
        result = restoreDatabase(bf, archive, folder, Settings::databasePassword());
    } catch (const BackupError& e) {
        printErr(cli::errorWithDetail(bf, e.text()));
        return 1;
    }
    // Restored prints the target's path and its size read back from disk, and returns 0. Stopped
    // returns 1 with no further message. Any other outcome prints its message, with carriage
    // returns turned into newlines, and returns 1.
    switch (result.outcome) {
    case DatabaseRestore::Restored: {
        const QString target = QDir(folder).filePath(TdmPrincipal::databaseFileName());
        printOut(QStringLiteral("Banco de dados restaurado em %1 (%2 bytes; integridade conferida)")
                     .arg(target, QLocale().toString(QFileInfo(target).size())));
        return 0;
    }
    case DatabaseRestore::Stopped:
        return 1; // the component has told why
    default:
        printErr(result.message().replace(u'\r', u'\n'));
        return 1;
    }
}

const cli::Registration reg{"restaura-banco", "ARQUIVO.bkp PASTA",
                            "Restaura o banco de dados (Dados.mdb) de um backup em PASTA, como a janela de "
                            "backup: o banco atual só é "
                            "substituído por uma cópia completa que passou na verificação de integridade",
                            &restauraBanco};

} // namespace
