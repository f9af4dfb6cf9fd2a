#include "maintenance/Floppy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace rzt {

namespace {

FloppyProbe& installedProbe()
{
    static FloppyProbe probe;
    return probe;
}

// Mount tables write blanks, tabs, newlines and backslashes as \ooo.
QString unescape(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto octal = [&](qsizetype k) {
            return k < field.size() && field[k] >= u'0' && field[k] <= u'7';
        };
        if (field[i] == u'\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += QChar(field.mid(i + 1, 3).toInt(nullptr, 8));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

QStringList lines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QString readTrimmed(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).trimmed();
}

// Whether path is mountPoint or lies below it.
bool under(const QString& path, const QString& mountPoint)
{
    return path == mountPoint || mountPoint == QLatin1String("/") ||
           path.startsWith(mountPoint + QLatin1Char('/'));
}

// The block device "major:minor" is a floppy drive, or a removable device
// no larger than a 2.88 MB diskette.
bool isFloppyDevice(const QString& majorMinor, const FloppySystem& system)
{
    if (majorMinor.startsWith(QLatin1String("2:"))) return true; // the floppy driver's major
    const QString device = QFileInfo(system.sysDevBlock + QLatin1Char('/') + majorMinor).canonicalFilePath();
    if (device.isEmpty()) return false;
    static const QRegularExpression floppyName(QStringLiteral("^fd\\d+$"));
    if (floppyName.match(QFileInfo(device).fileName()).hasMatch()) return true;
    // A partition is judged by its disk: a small partition of a memory stick is no diskette.
    const QString disk =
        QFileInfo::exists(device + QLatin1String("/partition")) ? QFileInfo(device).path() : device;
    if (readTrimmed(disk + QLatin1String("/removable")) != QLatin1String("1")) return false;
    bool ok = false;
    const qint64 sectors = readTrimmed(disk + QLatin1String("/size")).toLongLong(&ok);
    return ok && sectors > 0 && sectors * 512 <= LargestFloppyBytes;
}

// A device named in /etc/fstab is a floppy drive.
bool isFloppyNode(const QString& named, const FloppySystem& system)
{
    static const QRegularExpression floppyNode(QStringLiteral("^/dev/fd\\d+$"));
    if (floppyNode.match(named).hasMatch()) return true;
    if (!named.startsWith(QLatin1String("/dev/"))) return false;
    const QString node = QFileInfo(named).canonicalFilePath();
    if (floppyNode.match(node).hasMatch()) return true;
    struct stat st
    {
    };
    if (node.isEmpty() || ::stat(QFile::encodeName(node).constData(), &st) != 0 || !S_ISBLK(st.st_mode))
        return false;
    return isFloppyDevice(QStringLiteral("%1:%2").arg(major(st.st_rdev)).arg(minor(st.st_rdev)), system);
}

bool readable(const QString& folder)
{
    return QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), R_OK | X_OK) == 0;
}

} // namespace

FloppyState floppyStateOf(const QString& folder, const FloppySystem& system)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;

    // The mount the folder lies in: the longest mount point above it (the
    // last one wins when several are stacked on the same point).
    QString mountPoint;
    QString device;
    for (const QString& line : lines(system.mountInfo)) {
        const QStringList f = line.split(u' ');
        if (f.size() < 5) continue;
        const QString point = unescape(f[4]);
        if (under(path, point) && point.size() >= mountPoint.size()) {
            mountPoint = point;
            device = f[2];
        }
    }
    if (!device.isEmpty() && isFloppyDevice(device, system))
        return readable(path) ? FloppyState::Ready : FloppyState::Empty;

    // The floppy drive's mount point with nothing mounted on it.
    for (const QString& line : lines(system.fstab)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
        const QStringList f = trimmed.split(QRegularExpression(QStringLiteral("\\s+")));
        if (f.size() < 2) continue;
        const QString point = QDir::cleanPath(unescape(f[1]));
        if (point.size() > mountPoint.size() && under(path, point) && isFloppyNode(unescape(f[0]), system))
            return FloppyState::Empty;
    }
    return FloppyState::NotFloppy;
}

FloppyState floppyState(const QString& folder)
{
    const FloppyProbe& probe = installedProbe();
    return probe ? probe(folder) : floppyStateOf(folder);
}

void setFloppyProbe(FloppyProbe probe)
{
    installedProbe() = std::move(probe);
}

void flushFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

} // namespace rzt
