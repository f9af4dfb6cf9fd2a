#pragma once

// Identifiers as SQLite text. Internal to the layer.

#include <QString>

namespace rzt::sql {

// True when the name cannot be written bare: not a plain identifier, or a
// word SQLite reserves.
bool needsQuoting(const QString& name);
// The name bare when it may be, else in double quotes. A bare name that
// names nothing is an error in SQLite, while a quoted one may be taken for
// a text literal, so names are quoted only when they must be.
QString identifier(const QString& name);
// Always in double quotes (definitions, where no literal can be meant).
QString quoted(const QString& name);

} // namespace rzt::sql
