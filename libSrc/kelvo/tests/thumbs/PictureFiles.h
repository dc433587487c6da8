#pragma once

// Pictures for the thumbnail tests, written into a test folder: good ones of one colour, damaged
// ones, and headers that claim more than they hold.

#include "TestDir.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

namespace orvtest {

inline QByteArray encodedPicture(int w, int h, QColor color, const char *format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QString writePicture(const TestDir &dir, const QString &name, int w, int h, QColor color,
                            const char *format)
{
    return dir.createFile(name, encodedPicture(w, h, color, format));
}

inline quint32 crc32Of(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    const QByteArray body = QByteArray(type) + data;
    char len[4];
    qToBigEndian(quint32(data.size()), len);
    char crc[4];
    qToBigEndian(crc32Of(body), crc);
    return QByteArray(len, 4) + body + QByteArray(crc, 4);
}

// A PNG whose header (with good checksums) claims w x h pixels; with data, a few bytes of
// image data follow (enough for a reader to take the header as complete), else nothing.
inline QByteArray pngHeaderClaiming(quint32 w, quint32 h, bool data = true)
{
    char dims[8];
    qToBigEndian(w, dims);
    qToBigEndian(h, dims + 4);
    QByteArray ihdr(dims, 8);
    ihdr.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, no interlace
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr);
    if (data)
        png += pngChunk("IDAT", QByteArray("\x78\x9c\x00\x00\x00", 5)) + pngChunk("IEND", {});
    return png;
}

// Sets a file's modification time back to when, so that only its content differs.
inline bool setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

inline bool overwriteKeepingTime(const QString &path, const QByteArray &contents)
{
    const QDateTime when = QFileInfo(path).lastModified();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(contents) != contents.size())
            return false;
    }
    return setModified(path, when);
}

} // namespace orvtest
