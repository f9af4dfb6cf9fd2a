#pragma once

// Changes of structure: CREATE/DROP TABLE, ADD/ALTER/DROP COLUMN (the last
// two by rebuilding the table, which SQLite needs), indexes.

#include "sql/DatabaseImpl.h"

namespace rzt::sql {

// Runs a translated DDL statement inside a savepoint, so that it joins the
// caller's transaction or makes one of its own, and leaves nothing half done.
void runDdl(Database::Impl& d, const TranslatedStatement& t);

} // namespace rzt::sql
