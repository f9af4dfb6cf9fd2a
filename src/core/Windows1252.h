#pragma once

// The Windows-1252 code page, in which the archive stores file names and the
// settings file stores scrambled credentials.

#include <QByteArray>
#include <QString>
#include <optional>

namespace rzt {

// Bytes the code page leaves unassigned map to the control characters of the
// same number, so every byte survives a round trip. Characters the code page
// lacks become "?".
QByteArray ParaWindows1252(const QString& texto);
// As ParaWindows1252, but nothing when a character has no byte in the code page.
std::optional<QByteArray> ParaWindows1252Exato(const QString& texto);
QString DeWindows1252(const QByteArray& bytes);

} // namespace rzt
