#include "maintenance/Floppy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rzt;

namespace {

void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A machine in a folder: its mount table, fstab and the block devices as
// sysfs shows them (/sys/dev/block/MAJ:MIN links to the device's folder).
class FloppyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = QDir(tmp.path()).canonicalPath();
        sys.mountInfo = root + "/mountinfo";
        sys.fstab = root + "/fstab";
        sys.sysDevBlock = root + "/sys/dev/block";
        QDir().mkpath(sys.sysDevBlock);
        device("8:0", "block/sda", 976773168, false); // the hard disk
        device("2:0", "platform/floppy.0/block/fd0", 2880, true);
        device("8:16", "block/sdb", 2880, true);            // a USB floppy drive
        device("8:32", "block/sdc", 30031872, true);        // a USB stick
        device("8:33", "block/sdc/sdc1", 2048, true, true); // a small partition of it
        device("8:64", "block/sde", 2880, true);            // a partitioned USB diskette
        device("8:65", "block/sde/sde1", 2816, true, true);
        device("8:48", "block/sdd", 2880, false); // small, but fixed
        for (const char* folder : {"home/posto", "mnt/disquete/backup", "mnt/usb floppy", "mnt/pendrive",
                                   "mnt/particionado", "mnt/fixo", "media/floppy0", "media/floppy1"})
            QDir().mkpath(root + '/' + folder);
        write(sys.mountInfo, QStringLiteral("22 1 8:0 / / rw,relatime - ext4 /dev/sda1 rw\n"
                                            "40 22 2:0 / %1/mnt/disquete rw - vfat /dev/fd0 rw\n"
                                            "41 22 8:16 / %1/mnt/usb\\040floppy rw - vfat /dev/sdb rw\n"
                                            "42 22 8:33 / %1/mnt/pendrive rw - vfat /dev/sdc1 rw\n"
                                            "43 22 8:48 / %1/mnt/fixo rw - vfat /dev/sdd rw\n"
                                            "44 22 8:65 / %1/mnt/particionado rw - vfat /dev/sde1 rw\n")
                                 .arg(root)
                                 .toUtf8());
        write(sys.fstab, QStringLiteral("# the floppy drives\n"
                                        "/dev/fd0\t%1/media/floppy0  auto  rw,user,noauto  0  0\n"
                                        "UUID=1234 %1/media/floppy1 auto rw,user,noauto 0 0\n")
                             .arg(root)
                             .toUtf8());
    }

    void device(const QString& majorMinor, const QString& folder, qint64 sectors, bool removable,
                bool partition = false)
    {
        const QString dir = root + "/sys/devices/" + folder;
        write(dir + "/size", QByteArray::number(sectors) + '\n');
        if (partition)
            write(dir + "/partition", "1\n");
        else
            write(dir + "/removable", removable ? "1\n" : "0\n");
        ASSERT_TRUE(QFile::link(dir, sys.sysDevBlock + '/' + majorMinor));
    }

    FloppyState at(const QString& folder) { return floppyStateOf(root + '/' + folder, sys); }

    QTemporaryDir tmp;
    QString root;
    FloppySystem sys;
};

TEST_F(FloppyTest, DecidedByTheDeviceMountedUnderTheFolder)
{
    const struct
    {
        const char* folder;
        FloppyState expected;
    } cases[] = {
        {"home/posto", FloppyState::NotFloppy},
        {"mnt/disquete", FloppyState::Ready},        // fd0
        {"mnt/disquete/backup", FloppyState::Ready}, // a folder on it
        {"mnt/usb floppy", FloppyState::Ready},      // removable, 1.44 MB; blank written \040
        {"mnt/pendrive", FloppyState::NotFloppy},    // a small partition of a large removable device
        {"mnt/particionado", FloppyState::Ready},    // a partition of a removable 1.44 MB device
        {"mnt/fixo", FloppyState::NotFloppy},        // small but not removable
        {"media/floppy0", FloppyState::Empty},       // the floppy drive's mount point, not mounted
        {"media/floppy1", FloppyState::NotFloppy},   // fstab names no floppy device
        {"mnt/disquete/nao-existe", FloppyState::Empty},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(c.folder), c.expected) << c.folder;
}

TEST_F(FloppyTest, AMountedDiskettePrevailsOverTheFstabEntry)
{
    QFile f(sys.mountInfo);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(QStringLiteral("45 22 2:0 / %1/media/floppy0 rw - vfat /dev/fd0 rw\n").arg(root).toUtf8());
    f.close();
    EXPECT_EQ(at("media/floppy0"), FloppyState::Ready);
}

} // namespace
