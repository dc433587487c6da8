/*
 * Text streams on top of QTextStream, with print and println helpers, an optional indent and
 * status reporting. A default-constructed stream writes into a buffer of its own, while the other
 * constructors work on a string, byte array, device or file of the caller, which must outlive the
 * stream. The free functions at the end build strings from a format instead of writing to a
 * stream.
 */
#include <orv/XStringStream.h>

#include <orv/Logger.h>

#include "TextBytes_p.h"

#include <QTextCodec>

#include <cstdarg>
#include <cstring>

namespace orv {

// Read when a stream is set up, so a change affects streams created later, not existing ones.
QTextStream::RealNumberNotation XStringStream::defaultNumberNotation = QTextStream::FixedNotation;

XStringStream::XStringStream()
{
    // The buffer gets its byte array and is opened before the stream takes it as its device.
    ownBuffer.setBuffer(&ownBytes);
    ownBuffer.open(QIODevice::ReadWrite);
    setDevice(&ownBuffer);
    useOwnSettings();
}

XStringStream::XStringStream(QString &s)
    : QTextStream(&s, QIODevice::ReadWrite)
{
    useOwnSettings();
}

XStringStream::XStringStream(QIODevice *device)
    : QTextStream(device)
{
    useOwnSettings();
}

XStringStream::XStringStream(const QByteArray &array, QIODevice::OpenMode mode)
    : QTextStream(array, mode)
{ }

XStringStream::XStringStream(FILE *file, QIODevice::OpenMode mode)
    : QTextStream(file, mode)
{ }

XStringStream::XStringStream(QByteArray *array, QIODevice::OpenMode mode)
    : QTextStream(array, mode)
{ }

XStringStream::XStringStream(QString *s, QIODevice::OpenMode mode)
    : QTextStream(s, mode)
{ }

XStringStream::~XStringStream()
{
    // The own buffer dies before the base class, which would flush into it.
    if (device() == &ownBuffer)
        setDevice(nullptr);
}

void XStringStream::useOwnSettings()
{
    // The codec matters for streams on devices; a stream on a QString stores characters directly.
    setCodec(QTextCodec::codecForName("UTF-8"));
    setRealNumberNotation(defaultNumberNotation);
}

void XStringStream::print(const QString &s)
{
    *this << s;
}

void XStringStream::print(unsigned int indent, const QString &s)
{
    *this << QString(int(indent), QLatin1Char(' ')) << s;
}

// Reads the bytes as Latin-1, one character each, so a multi-byte UTF-8 character comes out as
// several. A null pointer is printed as a word.
void XStringStream::print(const char *s)
{
    *this << QLatin1String(s ? s : "nullptr");
}

void XStringStream::print(unsigned int indent, const char *s)
{
    *this << QString(int(indent), QLatin1Char(' '));
    print(s);
}

// Writes a plain newline, which does not flush, so text for a device may wait in the stream's
// buffer.
void XStringStream::println(const QString &s)
{
    print(s);
    *this << '\n';
}

void XStringStream::println(unsigned int indent, const QString &s)
{
    print(indent, s);
    *this << '\n';
}

void XStringStream::println(const char *s)
{
    print(s);
    *this << '\n';
}

void XStringStream::println(unsigned int indent, const char *s)
{
    print(indent, s);
    *this << '\n';
}

// Unlike print, this writes nothing for a null pointer.
void XStringStream::appendF(const char *s)
{
    if (s)
        *this << QLatin1String(s);
}

bool XStringStream::isOK() const
{
    return status() == QTextStream::Ok;
}

QString XStringStream::statusToString() const
{
    switch (status()) {
    case QTextStream::Ok:
        return QStringLiteral("Ok");
    case QTextStream::ReadPastEnd:
        return QStringLiteral("ReadPastEnd");
    case QTextStream::ReadCorruptData:
        return QStringLiteral("ReadCorruptData");
    case QTextStream::WriteFailed:
        return QStringLiteral("WriteFailed");
    }
    return QStringLiteral("unknown");
}

void XStringStream::showStatus(unsigned int indent) const
{
    Logger::logFormatted<DEBUG>(indent, "XStringStream, Status:$", statusToString());
}

// Const for callers, yet it moves the stream: pending text is flushed first so that it can be read
// back, then everything is read from the start, which leaves the position at the end.
QString XStringStream::toString() const
{
    auto *self = const_cast<XStringStream *>(this);
    self->flush();
    self->seek(0);
    return self->readAll();
}

QString xprintF(const char *format)
{
    return format ? QString::fromUtf8(format) : QString();
}

// Results are limited to 4095 UTF-8 bytes, and a format of 4096 bytes or more gives an empty
// string. Both early returns come before va_start, so they need no va_end.
QString prf(const char *format, ...)
{
    if (!format)
        return QStringLiteral("<<<prf,nullpointer>>>");
    constexpr int bufferSize = 4096;
    if (std::strlen(format) >= size_t(bufferSize))
        return QString();
    va_list ap;
    va_start(ap, format);
    // Qt's printf writes numbers in the C locale whatever the process locale is.
    const QString text = QString::vasprintf(format, ap);
    va_end(ap);
    QByteArray bytes = text.toUtf8();
    if (bytes.size() < bufferSize)
        return text;
    // Cuts between characters: 4094 ASCII bytes followed by a two-byte character make 4096, and
    // the result keeps the 4094.
    utf8::truncate(bytes, bufferSize - 1);
    return QString::fromUtf8(bytes);
}

} // namespace orv
