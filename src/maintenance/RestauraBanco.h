#pragma once

// Restoring the database from a backup without ever leaving a broken one.
//
// The archive is restored into a temporary folder beside the database; only
// its Dados.mdb is taken (any other file in the archive is passed over), and
// it replaces the current Dados.mdb through replaceDatabase (it must open
// with the database password and pass its integrity check). Until then the
// current database is not touched: a damaged archive, a missing volume, a
// run stopped by the user or an archive from the Windows program (an Access
// file) leave it as it was.

#include <QString>

namespace rzt {

class TBackupFile;

struct DatabaseRestore
{
    enum Outcome {
        Restored,      // the database was replaced
        Stopped,       // the component returned false: it reported its error, or the user stopped it
        NoDatabase,    // the archive holds no Dados.mdb
        NotADatabase,  // its Dados.mdb does not open with the database password
        Damaged,       // it opens, but fails its integrity check
        ReplaceFailed, // the folder could not take the new file
    };
    Outcome outcome = Stopped;
    QString detail; // what failed, in a few words (for NotADatabase, Damaged and ReplaceFailed)

    // The message for the user when the database was refused or could not
    // be replaced; empty for Restored and Stopped.
    QString message() const;
};

// Restores archive through backup (its events and settings: progress, disk
// prompts) into folder/Dados.mdb. A rzt::BackupError of the component leaves
// this function; the current database is untouched then as well.
DatabaseRestore restoreDatabase(TBackupFile& backup, const QString& archive, const QString& folder,
                                const QString& password);

} // namespace rzt
