#pragma once

// Whether a folder chosen for a backup or a restore is on a diskette.
//
// This system has no drive letters. A folder counts as a diskette when the
// block device mounted under it is a floppy drive (fd0, fd1, ... or major 2)
// or a removable device of at most 2.88 MB (a USB floppy drive). Backups onto
// a diskette are split into volumes that fit one disk each. A folder that is
// the mount point of a floppy device in /etc/fstab but is not mounted now,
// or a mounted floppy folder that cannot be read, is an empty drive.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace rzt {

enum class FloppyState {
    NotFloppy, // any other folder: one volume of any size
    Ready,     // on a diskette that is mounted and readable
    Empty,     // on the floppy drive, but no diskette is mounted
};

// Size of each volume written to a diskette (a 1.44 MB disk with room to spare).
inline constexpr qint32 FloppyVolumeSize = 1450000;
// The largest removable device taken for a diskette (2.88 MB).
inline constexpr qint64 LargestFloppyBytes = 2949120;

// Where the system tells about mounts and block devices; tests point these at
// files of their own.
struct FloppySystem
{
    QString mountInfo = QStringLiteral("/proc/self/mountinfo");
    QString fstab = QStringLiteral("/etc/fstab");
    QString sysDevBlock = QStringLiteral("/sys/dev/block");
};

// The answer taken from the system's mount tables and block devices.
FloppyState floppyStateOf(const QString& folder, const FloppySystem& system = {});

// The answer the windows use: the installed probe's, else floppyStateOf().
FloppyState floppyState(const QString& folder);
using FloppyProbe = std::function<FloppyState(const QString& folder)>;
// Installs a probe (tests declare folders as diskettes); an empty one
// restores the system's answer.
void setFloppyProbe(FloppyProbe probe);

// Writes out what the system still holds in memory for the file system of
// folder, so that a diskette can be taken out after a volume is closed.
void flushFolder(const QString& folder);

} // namespace rzt
