#include <orv/Platform.h>

#include "srcPosix/FolderList.h"
#include "srcPosix/OsLayer.h"
#include "srcPosix/ReadFile.h"
#include "tools/find/Utf8Text.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QUrl>

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// Marks a converter state that a stream has used: later pieces of that stream are decoded as Qt
// decodes them, never as names.
constexpr int kStreamState = 0x10000;

bool isRawByte(ushort u)
{
    return u >= 0xDC80 && u <= 0xDCFF;
}

// UTF-8 for the file names of this system, which are bytes: a byte that begins no character
// becomes the lone surrogate U+DC00 + byte and turns back into that byte on the way out, so every
// name survives the round trip through Qt. Valid text is converted exactly as Qt's own UTF-8
// does; streams that use the locale's codec (a QTextStream on a file) are left to it entirely.
class RawNameCodec : public QTextCodec
{
public:
    explicit RawNameCodec(QTextCodec *utf8)
        : utf8(utf8)
    { }

    QByteArray name() const override { return QByteArrayLiteral("x-orv-utf-8-raw-names"); }
    int mibEnum() const override { return -10600; }

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *state) const override
    {
        // A name arrives whole, without state or with a fresh one that ignores byte order marks.
        const bool stream = state
            && ((state->flags & kStreamState) || !(state->flags & IgnoreHeader)
                || state->remainingChars != 0);
        if (state)
            state->flags |= ConversionFlag(kStreamState);
        if (stream || utf8::isValid(in, size_t(qMax(0, length))))
            return utf8->toUnicode(in, length, state);
        const unsigned char *p = reinterpret_cast<const unsigned char *>(in);
        const unsigned char *end = p + length;
        QString text;
        text.reserve(length);
        // Qt's own UTF-8 drops a leading byte order mark unless told to keep it.
        if (!state && length >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
            p += 3;
        while (p < end) {
            const int n = utf8::sequenceLength(p, end);
            if (n == 0) {
                text += QChar(ushort(0xDC00 + *p++));
                continue;
            }
            const uint c = utf8::codePointAt(p, n);
            if (QChar::requiresSurrogates(c)) {
                text += QChar(QChar::highSurrogate(c));
                text += QChar(QChar::lowSurrogate(c));
            } else {
                text += QChar(ushort(c));
            }
            p += n;
        }
        return text;
    }

    QByteArray convertFromUnicode(const QChar *in, int length, ConverterState *state) const override
    {
        // A low surrogate of the raw range stands for a byte unless it completes a pair.
        auto raw = [&](int i) {
            if (!isRawByte(in[i].unicode()))
                return false;
            if (i > 0)
                return !in[i - 1].isHighSurrogate();
            return !(state && state->remainingChars != 0);
        };
        int i = 0;
        while (i < length && !raw(i))
            ++i;
        if (i == length)
            return utf8->fromUnicode(in, length, state);
        QByteArray out;
        // The byte order mark, if the stream wants one, comes first.
        if (state && !(state->flags & IgnoreHeader))
            out += utf8->fromUnicode(in, 0, state);
        int run = 0;
        for (; i < length; ++i) {
            if (!raw(i))
                continue;
            if (i > run)
                out += utf8->fromUnicode(in + run, i - run, state);
            out += char(in[i].unicode() - 0xDC00);
            run = i + 1;
        }
        if (run < length)
            out += utf8->fromUnicode(in + run, length - run, state);
        return out;
    }

private:
    QTextCodec *utf8;
};

struct Codecs
{
    QTextCodec *system = nullptr;
    RawNameCodec *raw = nullptr;
};

Codecs &codecs()
{
    static Codecs c;
    static std::once_flag once;
    std::call_once(once, [] {
        c.system = QTextCodec::codecForLocale();
        // Qt deletes its codecs when it ends.
        if (c.system && c.system->mibEnum() == 106)
            c.raw = new RawNameCodec(c.system);
    });
    return c;
}

// From the start, where the system's names are UTF-8.
const bool carryingAtLoad = setCarryingRawFileNames(true);

} // namespace

bool setCarryingRawFileNames(bool on)
{
    Codecs &c = codecs();
    if (!c.raw)
        return false;
    QTextCodec::setCodecForLocale(on ? static_cast<QTextCodec *>(c.raw) : c.system);
    return on;
}

bool isCarryingRawFileNames()
{
    const Codecs &c = codecs();
    return c.raw && QTextCodec::codecForLocale() == c.raw;
}

QString pathRefusal(const QString &path)
{
    if (path.isEmpty())
        return os::errnoText(ENOENT);
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return QString();
    return os::errnoText(errno);
}

QString folderRefusal(const QString &path)
{
    if (path.isEmpty())
        return os::errnoText(ENOENT);
    const int fd = os::openFolderToRead(path);
    if (fd < 0)
        return os::errnoText(errno);
    os::closeFolder(fd);
    // Without the right to search it, a folder gives its names but none of its entries.
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), X_OK, AT_EACCESS) != 0)
        return os::errnoText(errno);
    return QString();
}

QString fileRefusal(const QString &path)
{
    if (path.isEmpty())
        return os::errnoText(ENOENT);
    os::ReadFile file;
    return file.open(path) ? QString() : os::errnoText(file.error());
}

namespace {

// 0 when the file at path can be run, else the error number a start of it gives.
int runRefusal(const QByteArray &path)
{
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EACCES;
    return ::access(path.constData(), X_OK) == 0 ? 0 : errno;
}

} // namespace

QString programRefusal(const QString &program, const QString &folder)
{
    if (program.isEmpty())
        return os::errnoText(ENOENT);
    const QByteArray name = QFile::encodeName(program);
    if (name.contains('/')) {
        const QString path = QDir::isAbsolutePath(program) || folder.isEmpty()
            ? program
            : QDir(folder).absoluteFilePath(program);
        const int refused = runRefusal(QFile::encodeName(path));
        return refused ? os::errnoText(refused) : QString();
    }
    QByteArray search = qgetenv("PATH");
    if (search.isEmpty())
        search = "/usr/bin:/bin";
    // As a start's search does: a file found but not runnable is told over one not found.
    bool denied = false;
    for (const QByteArray &dir : search.split(':')) {
        const int refused = runRefusal((dir.isEmpty() ? QByteArray(".") : dir) + '/' + name);
        if (refused == 0)
            return QString();
        denied = denied || refused == EACCES;
    }
    return os::errnoText(denied ? EACCES : ENOENT);
}

QUrl fileUrl(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // What a path may hold as it is stays so, as in QUrl::fromLocalFile; the rest by its bytes.
    return QUrl::fromEncoded(
        QByteArrayLiteral("file://") + bytes.toPercentEncoding("/!$&'()*+,;=:@"), QUrl::StrictMode);
}

} // namespace orv
