#pragma once

// Pieces of the backup archive layout shared by the writer, the reader and
// their tests: sizes and markers, packed MS-DOS date-times, how names are
// encoded, how further volumes are named and where a stored name may be
// restored.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace rzt::backup {

// Every block but a file's last holds exactly this many bytes of the file,
// and a compressed block never expands to more.
inline constexpr int ChunkSize = 16384;
// A volume stops taking blocks this close to its size limit, so that the
// block that starts before the limit, its end marker and the volume-change
// entry still fit.
inline constexpr int VolumeReserve = ChunkSize + 100;
// Longest entry name the reader accepts; no file system has longer paths.
inline constexpr int MaxNameLength = 32767;
inline constexpr int MaxVolume = 999;

inline constexpr char BlockMarker[4] = {'E', 'C', '2', '\0'};
inline constexpr char FileListName[] = "FILE:LIST";
inline constexpr char NextDiskPrefix[] = "NEXT:DISK";

// Packed date-time in local time: high 16 bits (year - 1980) * 512 + month * 32
// + day, low 16 bits hour * 2048 + minute * 32 + seconds / 2. Times before 1980
// or after 2107 are clamped to the first or last one the form can hold.
quint32 packDosDateTime(const QDateTime& when);
// An invalid QDateTime when a field is out of range (corrupt archives).
QDateTime unpackDosDateTime(quint32 packed);

// Names are Windows-1252 where every character fits and the bytes cannot be
// mistaken for UTF-8; otherwise the whole name is UTF-8. The reader takes a
// name as UTF-8 when it is valid UTF-8 with at least one byte above 127,
// else as Windows-1252. Every name therefore reads back as it was written,
// and names from the Windows program (always Windows-1252) read correctly
// unless their bytes happen to form UTF-8 (unlikely in file names).
QByteArray encodeName(const QString& name);
QString decodeName(const QByteArray& bytes);

// Volume k (k >= 2) of an archive: its name with the extension replaced by
// the three digits of k ("RZT.bkp" -> "RZT.002").
QString volumeName(const QString& archive, int volume);

// The path, relative to the target folder, under which a stored name is
// restored: its last component (split at '\' or '/'), or with fullPath the
// stored folders below its root ("c:\" or "/"). std::nullopt when the name
// would leave the target folder or names nothing: "..", an absolute part
// after the root, a drive letter inside, a NUL byte, an empty last part.
std::optional<QStringList> restoredComponents(const QString& storedName, bool fullPath);

} // namespace rzt::backup
