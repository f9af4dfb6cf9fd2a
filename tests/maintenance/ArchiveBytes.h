#pragma once

// Archive bytes assembled and taken apart by hand, from the layout alone,
// so that the tests do not check the component against itself.

#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <stdexcept>

namespace archive_bytes {

inline QByteArray int32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

inline const QByteArray Marker("EC2\0", 4);

// A zlib stream written by Qt's own zlib (qCompress prefixes the length).
inline QByteArray zlibByQt(const QByteArray& data, int level)
{
    return qCompress(data, level).mid(4);
}

// A zlib stream of one stored deflate block, assembled by hand.
inline QByteArray zlibStoredByHand(const QByteArray& data)
{
    QByteArray s;
    s.append(char(0x78)).append(char(0x01)); // deflate, 32 KiB window, check bits
    s.append(char(0x01));                    // last block, stored
    const quint16 len = quint16(data.size());
    s.append(char(len & 0xFF)).append(char(len >> 8));
    s.append(char(~len & 0xFF)).append(char((~len >> 8) & 0xFF));
    s.append(data);
    quint32 a = 1, b = 0;
    for (char c : data) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    const quint32 adler = b << 16 | a;
    s.append(char(adler >> 24)).append(char(adler >> 16)).append(char(adler >> 8)).append(char(adler));
    return s;
}

// Builds archive bytes piece by piece.
struct Writer
{
    QByteArray bytes;
    Writer& header(const QByteArray& title, qint32 sizeTotal, qint32 filesTotal)
    {
        bytes += int32(qint32(title.size())) + title + int32(sizeTotal) + int32(filesTotal);
        return *this;
    }
    Writer& name(const QByteArray& n)
    {
        bytes += int32(qint32(n.size())) + n;
        return *this;
    }
    Writer& file(const QByteArray& n, quint32 dosTime)
    {
        name(n);
        bytes += int32(qint32(dosTime)) + Marker;
        return *this;
    }
    Writer& compressed(const QByteArray& stream)
    {
        bytes += int32(qint32(stream.size())) + stream;
        return *this;
    }
    Writer& stored(const QByteArray& data)
    {
        bytes += int32(-qint32(data.size())) + data;
        return *this;
    }
    Writer& end()
    {
        bytes += int32(0);
        return *this;
    }
};

// One entry of a volume as found in its bytes.
struct Entry
{
    QByteArray name;
    quint32 dosTime = 0;
    QList<qint32> lengths;   // block lengths as stored
    QList<qint64> positions; // where each block's length field starts in the volume
};

struct Volume
{
    QByteArray title;
    qint32 sizeTotal = 0, filesTotal = 0;
    QList<Entry> entries; // a further volume's leading blocks come as an entry with no name
    QByteArray nextDisk;  // "NEXT:DISK00k" when the volume ends with one
    bool endsArchive = false;
};

// The bytes of block i of an entry, expanded with Qt's zlib when compressed.
inline QByteArray blockData(const QByteArray& volume, const Entry& e, int i)
{
    const qint32 l = e.lengths[i];
    const QByteArray payload = volume.mid(e.positions[i] + 4, l > 0 ? l : -l);
    if (l < 0) return payload;
    QByteArray hint(4, '\0');
    qToBigEndian<quint32>(16384, hint.data());
    return qUncompress(hint + payload);
}

inline Volume parse(const QByteArray& bytes, bool first)
{
    qsizetype pos = 0;
    auto need = [&](qsizetype n) {
        if (pos + n > bytes.size()) throw std::runtime_error("truncated at " + std::to_string(pos));
    };
    auto readInt = [&] {
        need(4);
        const qint32 v = qFromLittleEndian<qint32>(bytes.constData() + pos);
        pos += 4;
        return v;
    };
    auto readBytes = [&](qsizetype n) {
        need(n);
        const QByteArray b = bytes.mid(pos, n);
        pos += n;
        return b;
    };
    auto blocks = [&](Entry& e) {
        if (readBytes(4) != Marker) throw std::runtime_error("marker");
        for (;;) {
            const qint64 at = pos;
            const qint32 l = readInt();
            if (l == 0) return;
            e.lengths << l;
            e.positions << at;
            readBytes(l > 0 ? l : -l);
        }
    };
    Volume v;
    if (first) {
        v.title = readBytes(readInt());
        v.sizeTotal = readInt();
        v.filesTotal = readInt();
    } else {
        Entry cont;
        blocks(cont);
        v.entries << cont;
    }
    for (;;) {
        const QByteArray name = readBytes(readInt());
        if (name.isEmpty()) {
            v.endsArchive = true;
            break;
        }
        if (name.startsWith("NEXT:DISK")) {
            v.nextDisk = name;
            break;
        }
        Entry e;
        e.name = name;
        e.dosTime = quint32(readInt());
        blocks(e);
        v.entries << e;
    }
    if (pos != bytes.size()) throw std::runtime_error("bytes after the end");
    return v;
}

} // namespace archive_bytes
