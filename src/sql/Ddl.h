#pragma once

// Changes of structure: CREATE/DROP TABLE, ADD/ALTER/DROP COLUMN (the last
// two by rebuilding the table, which SQLite needs), indexes.

#include "sql/DatabaseImpl.h"

namespace rzt::sql {

// Runs a translated DDL statement inside a savepoint, so that it joins the
// caller's transaction or makes one of its own, and leaves nothing half done.
void runDdl(Database::Impl& d, const TranslatedStatement& t);

// Runs ALTER TABLE statements on one table as one change of structure: where
// each would rebuild the table, it is rebuilt once, and the result is the
// table the statements give one by one. A failure undoes the whole block.
void runAlterations(Database& db, const QStringList& accessSql);

} // namespace rzt::sql
