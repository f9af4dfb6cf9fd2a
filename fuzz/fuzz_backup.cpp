// Feeds arbitrary bytes to the archive reader through its stream source.
// Besides the sanitizers it checks what a damaged archive must never do:
// raise anything but the two documented failures, stay busy, write beside
// the target folder, or leave a temporary output behind.

#include "maintenance/archive/BackupFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Place
{
    QTemporaryDir root{QFileInfo(QStringLiteral("/dev/shm")).isDir()
                           ? QStringLiteral("/dev/shm/rzt-fuzz-XXXXXX")
                           : QDir::tempPath() + "/rzt-fuzz-XXXXXX"};
    QString target = root.filePath(QStringLiteral("a/b/alvo"));
};

bool onlyChild(const QString& folder, const QString& child)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) ==
           QStringList{child};
}

bool leftovers(const QString& folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (it.next().endsWith(QLatin1String(".tmp"))) return true;
    return false;
}

// Volume n + 1 is what follows the n-th volume-change entry of the input.
QByteArray volume(const QByteArray& input, int n)
{
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        at = input.indexOf("NEXT:DISK", at + 1);
        if (at < 0) return {};
    }
    return input.mid(at + 12);
}

void readOnce(const QByteArray& input, bool listing, bool fullPath, rzt::TRestoreMode mode,
              const QString& target)
{
    rzt::TBackupFile bf;
    bf.Stream() = input;
    bf.setRestoreFullPath(fullPath);
    bf.setRestoreMode(mode);
    bf.OnError = [](int code, const QString&) {
        if (code < 1 || code > 7) std::abort();
    };
    bf.OnIdle = [] {};
    int asked = 0;
    bf.OnNeedDisk = [&](quint16, bool& cont) {
        bf.Stream() = volume(input, ++asked);
        cont = !bf.Stream().isEmpty();
    };
    try {
        if (listing) {
            QList<rzt::BackupEntry> entries;
            bf.Listar(rzt::TBackupFile::StreamName, entries);
        } else {
            bf.Restaurar(rzt::TBackupFile::StreamName, target);
        }
    } catch (const rzt::BackupError& e) {
        if (e.code() != 3 && e.code() != 5) std::abort();
    }
    if (bf.Busy()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Place place;
    QDir(place.target).removeRecursively();
    QDir().mkpath(place.target);
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto mode = rzt::TRestoreMode(size % 5);
    readOnce(input, false, (size / 5) % 2 == 1, mode, place.target);
    readOnce(input, true, false, mode, place.target);
    if (!onlyChild(place.root.path(), QStringLiteral("a")) ||
        !onlyChild(place.root.filePath(QStringLiteral("a")), QStringLiteral("b")) ||
        !onlyChild(place.root.filePath(QStringLiteral("a/b")), QStringLiteral("alvo")) ||
        leftovers(place.target))
        std::abort();
    return 0;
}
