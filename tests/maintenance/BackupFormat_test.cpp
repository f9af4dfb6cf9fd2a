/*
 * Tests the archive format helpers: MS-DOS date and time packing with its clamping and its range
 * checks, the choice between Windows-1252 and UTF-8 for stored names, volume file names, and the
 * turning of a stored path into components that stay inside the restore folder.
 */
#include "maintenance/archive/BackupFormat.h"

#include <gtest/gtest.h>

using namespace rzt::backup;

TEST(BackupFormat, PacksLocalDateTimeAsMsDos)
{
    // 2023-05-17 13:45:31: date (43 * 512 + 5 * 32 + 17), time (13 * 2048 + 45 * 32 + 31 / 2)
    const QDateTime when(QDate(2023, 5, 17), QTime(13, 45, 31));
    // The date half goes in the high 16 bits and the time half in the low 16: 22193 (0x56B1) and
    // 28079 (0x6DAF). Seconds are kept in two-second steps, so 31 is stored as 15.
    EXPECT_EQ(packDosDateTime(when), 0x56B16DAFu);
    // Unpacking gives 15 * 2 = 30 seconds, so one second is lost on odd values.
    EXPECT_EQ(unpackDosDateTime(0x56B16DAFu), QDateTime(QDate(2023, 5, 17), QTime(13, 45, 30)));

    // A date before 1980 clamps to the whole earliest value, not just the earliest year. 0x0021 is
    // month 1 and day 1 of year 0, which is 1980-01-01, and the time half is 00:00:00.
    EXPECT_EQ(packDosDateTime(QDateTime(QDate(1975, 6, 1), QTime(10, 0))), 0x00210000u) << "clamped to 1980";
    // Past the range, the value clamps to the largest one: year field 127 (1980 + 127 = 2107),
    // 12-31, 23:59:58.
    EXPECT_EQ(unpackDosDateTime(packDosDateTime(QDateTime(QDate(2150, 1, 1), QTime(0, 0)))),
              QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58)));
    // From 2044 the top bit is set; the reader must still order them.
    EXPECT_GT(packDosDateTime(QDateTime(QDate(2050, 1, 1), QTime(0, 0))),
              packDosDateTime(QDateTime(QDate(2043, 12, 31), QTime(23, 0))));
}

TEST(BackupFormat, OutOfRangeFieldsUnpackAsInvalid)
{
    // Each pair is a packed value and whether it should unpack to a valid QDateTime. Fields out of
    // range give an invalid result; they are not carried into the next field.
    const std::pair<quint32, bool> cases[] = {
        {0x00210000u, true},  // 1980-01-01 00:00:00
        {0x00216000u, true},  // 12:00:00
        {0x00000000u, false}, // month 0, day 0
        {0x01A10000u, false}, // month 13
        {0x0021C000u, false}, // hour 24
        {0x0021001Eu, false}, // 60 seconds
    };
    for (const auto& [packed, valid] : cases)
        EXPECT_EQ(unpackDosDateTime(packed).isValid(), valid) << std::hex << packed;
}

TEST(BackupFormat, NamesAreWindows1252OrElseUtf8)
{
    struct Case
    {
        QString name;
        QByteArray bytes;
    };
    // A name goes out as Windows-1252 only when every character has a byte there and those bytes
    // would not read back as UTF-8. Otherwise the whole name is written as UTF-8.
    const Case cases[] = {
        {QStringLiteral("c:\\rzt\\dados.mdb"), "c:\\rzt\\dados.mdb"},
        {QStringLiteral("/dados/Relatório Ação.txt"), "/dados/Relat\xF3rio A\xE7\xE3o.txt"},
        {QStringLiteral("preço €5 “a” Ÿ"), "pre\xE7o \x80"
                                           "5 \x93"
                                           "a\x94 \x9F"},
        // no byte in Windows-1252: the whole name goes as UTF-8
        {QStringLiteral("日本/ação"), "\xE6\x97\xA5\xE6\x9C\xAC/a\xC3\xA7\xC3\xA3o"},
        // fits in Windows-1252, but those bytes would read as "é": UTF-8 instead
        {QStringLiteral("Ã©"), "\xC3\x83\xC2\xA9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeName(c.name), c.bytes) << c.name.toStdString();
        EXPECT_EQ(decodeName(c.bytes), c.name) << c.name.toStdString();
    }
    // Undefined code-page bytes still make a round trip.
    const QByteArray odd("\x81\x8D\x8F\x90\x9D", 5);
    // These bytes are not valid UTF-8, so they are decoded through the code page. Encoding must
    // then give back the same five bytes.
    EXPECT_EQ(encodeName(decodeName(odd)), odd);
}

// The last extension is replaced by the volume number, padded to three digits. A name with no
// extension gets one added, even when a folder in its path has a dot.
TEST(BackupFormat, VolumesReplaceTheExtension)
{
    EXPECT_EQ(volumeName(QStringLiteral("RZT.bkp"), 2), QStringLiteral("RZT.002"));
    EXPECT_EQ(volumeName(QStringLiteral("/mnt/a/RZT.bkp"), 12), QStringLiteral("/mnt/a/RZT.012"));
    EXPECT_EQ(volumeName(QStringLiteral("/mnt/v1.2/copia"), 3), QStringLiteral("/mnt/v1.2/copia.003"));
    EXPECT_EQ(volumeName(QStringLiteral("dados.tar.bkp"), 999), QStringLiteral("dados.tar.999"));
}

TEST(BackupFormat, RestoredNamesStayInsideTheTarget)
{
    struct Case
    {
        const char* stored;
        bool fullPath;
        QStringList expected; // empty: refused
    };
    // Without fullPath, only the last component is kept. It is refused when it is empty or "..".
    // With fullPath, a leading drive is dropped and "." and empty components are removed. A "..",
    // a second drive, a drive-relative name, a UNC-style leading pair of separators, or a bare
    // root is refused.
    const Case cases[] = {
        {"c:\\rzt\\dados.mdb", false, {"dados.mdb"}},
        {"/home/posto/Dados.mdb", false, {"Dados.mdb"}},
        {"c:/rzt\\sub/x.db", false, {"x.db"}},
        {"dados.mdb", false, {"dados.mdb"}},
        {"c:\\rzt\\..", false, {}},
        {"c:\\rzt\\", false, {}},
        {"c:\\rzt\\dados.mdb", true, {"rzt", "dados.mdb"}},
        {"/home/posto/./Dados.mdb", true, {"home", "posto", "Dados.mdb"}},
        {"rzt\\\\dados.mdb", true, {"rzt", "dados.mdb"}},
        {"c:\\rzt\\..\\..\\etc\\passwd", true, {}},
        {"..\\dados.mdb", true, {}},
        {"c:\\\\etc\\passwd", true, {}},
        {"//servidor/etc/passwd", true, {}},
        {"c:\\rzt\\d:\\dados.mdb", true, {}},
        {"d:dados.mdb", true, {}},
        {"c:\\", true, {}},
        {"c:\\rzt\\.", true, {}},
    };
    for (const auto& c : cases) {
        const auto got = restoredComponents(QString::fromUtf8(c.stored), c.fullPath);
        if (c.expected.isEmpty())
            EXPECT_FALSE(got.has_value()) << c.stored << " full=" << c.fullPath;
        else
            EXPECT_EQ(got.value_or(QStringList{}), c.expected) << c.stored << " full=" << c.fullPath;
    }
    // An embedded NUL character is refused even for a plain name.
    EXPECT_FALSE(restoredComponents(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false).has_value());
}
