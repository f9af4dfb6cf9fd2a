#pragma once

// Putting a new copy of the database (a restored one, a compacted one) in
// the place of the current file without ever leaving a broken database:
//
// 1. the copy must open with the password and pass PRAGMA integrity_check,
//    which reads every page and its authentication code;
// 2. the current database is opened and closed first, so that SQLite rolls
//    back a journal left by a crash while that journal still belongs to it;
//    a journal still there afterwards is removed, for it would be played
//    into the new file at its first opening;
// 3. the copy goes to the disk, takes the permissions of the current file
//    and replaces it in one rename (same folder, same file system).
//
// On any failure the current file stays as it was; the copy is left where it
// is, for the caller to remove.

#include <QString>

namespace rzt {

struct DatabaseReplacement
{
    enum Outcome {
        Replaced,
        NotADatabase, // the copy does not open with the password
        Damaged,      // the copy opens, but its integrity check fails
        Failed,       // the folder could not take the copy (journal, rename, disk)
    };
    Outcome outcome = Failed;
    QString detail; // what failed, in a few words
    bool ok() const { return outcome == Replaced; }
};

// Steps 1 to 3 above: `copy` replaces `target`.
DatabaseReplacement replaceDatabase(const QString& copy, const QString& target, const QString& password);

// Step 1 alone: Replaced when the database at `path` opens with `password`
// and its integrity check says ok.
DatabaseReplacement checkDatabase(const QString& path, const QString& password);

} // namespace rzt
