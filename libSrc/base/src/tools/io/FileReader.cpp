/*
 * Reads and writes binary values and text lines through one C stream per object, guarded by a
 * mutex. On the reading side, typed reads go through readBytes to readBlockLocked, which closes
 * the stream itself once nothing more arrives, while text lines use the stream directly and mark
 * their end with flagEOF. On the writing side, open creates a temporary file beside the target,
 * the write methods fill it, and close renames it over the target. A failed write drops the
 * temporary file at once, so the old content stays. Methods ending in Locked expect the caller to
 * hold the mutex.
 */
#include <orv/FileReader.h>

#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/Logger.h>

#include "AtomicSave_p.h"
#include "srcPosix/OsLayer.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace orv {

// ---------------------------------------------------------------------------------------------
// XAbstractFile

XAbstractFile::~XAbstractFile() = default;

bool XAbstractFile::isOpen() const
{
    QMutexLocker lock(&mutex);
    return stream != nullptr;
}

// The tell methods pass their own name, so the log shows which of them met a closed file. The
// answer is then -1, as it is when ftello fails.
int64_t XAbstractFile::positionOf(const char *caller)
{
    QMutexLocker lock(&mutex);
    if (!stream) {
        Logger::logFormatted<ERROR>("$, fp == NULL, file '$'", caller, name);
        return -1;
    }
    return int64_t(ftello(stream));
}

int64_t XAbstractFile::tell()
{
    return positionOf("XAbstractFile::tell");
}

// A second call does nothing, since the pointer is cleared under the same lock. FileWriter has its
// own close instead of this one, because its file must still be renamed.
void XAbstractFile::close()
{
    QMutexLocker lock(&mutex);
    if (stream) {
        fclose(stream);
        stream = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// FileReader

FileReader::FileReader(const QString &name)
{
    if (!name.isEmpty())
        open(name);
}

FileReader::FileReader(const char *path)
{
    if (path)
        open(path);
}

FileReader::~FileReader()
{
    FileReader::close();
}

bool FileReader::openStream(const QByteArray &encodedPath)
{
    flagEOF = false;
    // The length is taken once, here. readLastLONG counts back from it, so growth of the file
    // after opening goes unnoticed.
    fileLength = getFileLength(name);
    {
        QMutexLocker lock(&mutex);
        if (stream) {
            fclose(stream);
            stream = nullptr;
        }
        stream = fopen(encodedPath.constData(), "rb");
    }
    if (!isOpen()) {
        // Callers keep the reason in their error word: the log line must not change it.
        const int err = errno;
        Logger::logFormatted<DEBUG>("FileReader::open, file problems with '$'", name);
        errno = err;
        return false;
    }
    return true;
}

bool FileReader::open(const char *path)
{
    flagEOF = false;
    if (!path)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pFileName == NULL"));
    name = QString::fromUtf8(path);
    // The caller's bytes reach fopen unchanged; the decoded name serves the length lookup and the
    // logs.
    return openStream(QByteArray(path));
}

bool FileReader::open(const QString &fileName)
{
    // The file system's own encoding, so names outside Latin-1 open too.
    name = fileName;
    return openStream(QFile::encodeName(fileName));
}

bool FileReader::isOpen() const
{
    return XAbstractFile::isOpen();
}

int64_t FileReader::tell()
{
    return positionOf("FileReader::tell");
}

void FileReader::close()
{
    XAbstractFile::close();
}

QString FileReader::toString()
{
    if (!isOpen())
        return name + QStringLiteral(", not open reading");
    return xprintF("$, open, readPos:$", name, getReadPos());
}

// May return fewer bytes than asked and then leaves the stream open; a later call that gets
// nothing closes it. With 10 bytes in the file and requests of 8, the calls yield 8, 2 and 0, and
// the third closes the stream.
uint64_t FileReader::readBlockLocked(char *buffer, uint64_t count)
{
    if (!stream) {
        Logger::logFormatted<DEBUG>("::readTheArray, fp == NULL");
        return 0;
    }
    if (!buffer)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("values == NULL"));
    // Must leave before fread, whose result of 0 would be taken for the end of the file and close
    // the stream.
    if (count == 0) {
        Logger::logFormatted<DEBUG>("::readTheArray, within file '$', try to read 0 bytes", name);
        return 0;
    }
    errno = 0;
    const size_t got = fread(buffer, 1, size_t(count), stream);
    if (got > 0)
        return got;
    // Saved before ftello and the logging, which may change errno.
    const int err = errno;
    if (err == 0)
        Logger::logFormatted<DEBUG>("::readTheArray, posMemory:$", int64_t(ftello(stream)));
    if (feof(stream))
        Logger::logFormatted<DEBUG>("::readTheArray, within file '$' EOF, close file now!", name);
    else
        Logger::logFormatted<DEBUG>(
            "::readTheArray, r:$, within file '$', errno:$, try to close file", got, name, err);
    fclose(stream);
    stream = nullptr;
    return 0;
}

uint64_t FileReader::readBytes(char *buffer, uint64_t count)
{
    if (!buffer)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("values == NULL"));
    QMutexLocker lock(&mutex);
    return readBlockLocked(buffer, count);
}

// Takes the bytes in the machine's own order and size, without conversion. If 2 bytes remain and T
// needs 4, both are consumed and the result is 0, which looks the same as a stored 0.
template<typename T>
T FileReader::readValue()
{
    // A short read gives 0, never the bytes of an uninitialised value.
    T value {};
    char bytes[sizeof(T)];
    if (readBytes(bytes, sizeof(T)) == sizeof(T))
        memcpy(&value, bytes, sizeof(T));
    return value;
}

bool FileReader::seek(int64_t position)
{
    FILE *fp = nullptr;
    {
        QMutexLocker lock(&mutex);
        fp = stream;
    }
    if (!fp) {
        Logger::logFormatted<ERROR>("FileReader::seek, fp == NULL, file '$'", name);
        return false;
    }
    const bool ok = fseeko(fp, off_t(position), SEEK_SET) == 0;
    if (!ok)
        Logger::logFormatted<DEBUG>("FileBin::seek, problems at posMemory %$, errno:$", position,
                                    errno);
    Logger::logFormatted<DEBUG>("FileReader::seek, posMemory:$", position);
    return ok;
}

int64_t FileReader::readLONG()
{
    return readValue<int64_t>();
}

uint32_t FileReader::readUINT()
{
    return readValue<uint32_t>();
}

QString FileReader::readString()
{
    QByteArray bytes;
    char c = 0;
    // The zero byte ends the text and is consumed but not returned. If the data ends first, the
    // text so far is returned and readBlockLocked has closed the stream.
    while (readBytes(&c, 1) == 1 && c != 0)
        bytes.append(c);
    return QString::fromLatin1(bytes);
}

bool FileReader::readBool()
{
    // Just the byte 1 counts as true, which is what writeBool stores; 0, 2 or a failed read give
    // false.
    return readValue<unsigned char>() == 1;
}

char FileReader::readChar()
{
    return readValue<char>();
}

unsigned char FileReader::readUChar()
{
    return readValue<unsigned char>();
}

short FileReader::readShort()
{
    return readValue<short>();
}

unsigned short FileReader::readUShort()
{
    return readValue<unsigned short>();
}

int FileReader::readInt()
{
    return readValue<int>();
}

unsigned int FileReader::readUInt()
{
    return readValue<unsigned int>();
}

uint64_t FileReader::readULONG()
{
    return readValue<uint64_t>();
}

float FileReader::readFloat()
{
    return readValue<float>();
}

double FileReader::readDouble()
{
    return readValue<double>();
}

QString FileReader::readAsciiLine(unsigned maxLen)
{
    FILE *fp = nullptr;
    {
        QMutexLocker lock(&mutex);
        fp = stream;
    }
    if (!fp) {
        Logger::logFormatted<ERROR>("FileReader::readAsciiLine - file not open");
        return QString();
    }
    if (flagEOF)
        return QString();
    // Below 4 the limit handed on would read nothing and a line loop would never end.
    if (maxLen < 4)
        maxLen = 4;
    std::unique_ptr<char[]> buffer(new char[maxLen]);
    // fgets stores at most one character less than its limit: with maxLen 100 the limit is 98 and
    // a call returns up to 97 bytes. The rest of a longer line comes back as the next line.
    const int limit = maxLen - 2 > unsigned(INT_MAX) ? INT_MAX : int(maxLen - 2);
    // At the end of the file, null means that not one character was read. A last line without a
    // newline is therefore still returned, and the call after it sets flagEOF.
    if (!fgets(buffer.get(), limit, fp)) {
        flagEOF = true;
        return QString();
    }
    size_t n = strlen(buffer.get());
    if (n > 0 && buffer[n - 1] == '\n') {
        --n;
        // A '\r' goes only together with the '\n' after it; at the end of a cut line it stays.
        if (n > 0 && buffer[n - 1] == '\r')
            --n;
    }
    return QString::fromUtf8(buffer.get(), int(n));
}

// Appends to lines without clearing it and returns the number added, not the number read. In
// flags, 2 trims, 4 drops empty lines and 8 drops lines starting with '#'; the values add up, so
// 14 does all three.
int FileReader::readAllAsciiLines(std::vector<QString> &lines, unsigned maxLen, int flags)
{
    if (flagEOF)
        return 0;
    if (!isOpen()) {
        Logger::logFormatted<ERROR>("FileReader::readAllAsciiLines - file not open '$'", name);
        return 0;
    }
    int count = 0;
    while (true) {
        QString line = readAsciiLine(maxLen);
        // Tested after the read, because the empty string that comes with flagEOF is no line and
        // must not be stored.
        if (flagEOF || !isOpen())
            break;
        // Trimming comes before both filters, so they see the trimmed text: "  # note" is dropped
        // with flags 10 but kept with 8.
        if (flags & 2)
            line = line.trimmed();
        if ((flags & 4) && line.isEmpty())
            continue;
        if ((flags & 8) && line.startsWith(QLatin1Char('#')))
            continue;
        lines.push_back(line);
        ++count;
    }
    return count;
}

int64_t FileReader::readLastLONG()
{
    if (fileLength < 8) {
        Logger::logFormatted<DEBUG>("FileReader::readLastLONG, len < 8");
        return -1;
    }
    // In a file of 20 bytes this goes to position 12, and the read takes bytes 12 to 19.
    if (!seek(fileLength - 8))
        return -1;
    return readLONG();
}

// Same answer as positionOf but without an error line in the log when the file is closed.
int64_t FileReader::getReadPos()
{
    QMutexLocker lock(&mutex);
    return stream ? int64_t(ftello(stream)) : -1;
}

// On success the caller owns the array and must free it with delete[]. No terminator is added, so
// len is the one guide to its size. A readable empty file gives a non-null array with len 0, while
// a failure gives null.
char *FileReader::readBufferFromFile(const QString &fileName, int64_t &len, int64_t maxLen)
{
    len = 0;
    if (!fileExists(fileName)) {
        Logger::logFormatted<DEBUG>("FileReader::readBufferFromFile, '$' does not exist", fileName);
        return nullptr;
    }
    const int64_t length = getFileLength(fileName);
    if (length > maxLen || length < 0) {
        Logger::logFormatted<DEBUG>(
            "FileReader::readBufferFromFile, '$ ' problems, lenReal:$, MAX_LEN:$", fileName, length,
            maxLen);
        return nullptr;
    }
    std::unique_ptr<char[]> buffer(new char[size_t(length)]);
    FileReader reader(fileName);
    uint64_t got = 0;
    {
        QMutexLocker lock(&reader.mutex);
        got = reader.readBlockLocked(buffer.get(), uint64_t(length));
    }
    reader.close();
    // A file that shrank after its length was taken ends here, so no array with an unfilled tail
    // is handed out.
    if (got != uint64_t(length)) {
        Logger::logFormatted<DEBUG>("FileReader::readBufferFromFile, '$' short read, got:$ of $",
                                    fileName, got, length);
        return nullptr;
    }
    len = length;
    return buffer.release();
}

XByteArray FileReader::readXByteArrayFromFile(const QString &fileName, int64_t maxLen)
{
    if (!fileExists(fileName)) {
        Logger::logFormatted<DEBUG>("FileReader::readXByteArrayFromFile, '$' does not exist",
                                    fileName);
        return XByteArray();
    }
    const int64_t length = getFileLength(fileName);
    // resize gets the length as an int, so a file above INT_MAX is refused even where maxLen would
    // allow it.
    if (length > maxLen || length < 0 || length > INT_MAX) {
        Logger::logFormatted<DEBUG>(
            "FileReader::readXByteArrayFromFile, '$ ' problems, lenReal:$, MAX_LEN:$", fileName,
            length, maxLen);
        return XByteArray();
    }
    XByteArray result;
    result.resize(int(length));
    FileReader reader(fileName);
    uint64_t got = 0;
    {
        QMutexLocker lock(&reader.mutex);
        got = reader.readBlockLocked(result.data(), uint64_t(length));
    }
    reader.close();
    if (got != uint64_t(length)) {
        Logger::logFormatted<DEBUG>(
            "FileReader::readXByteArrayFromFile, '$' short read, got:$ of $", fileName, got,
            length);
        return XByteArray();
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// FileWriter

namespace {

// The system's reason for err becomes the last save error; errno is left at err for the caller.
void tellSaveError(int err)
{
    // Comes before errno is set, since building the text may itself change errno.
    detail::setLastSaveError(os::errnoText(err));
    errno = err;
}

} // namespace

// Destruction completes the save: a writer that is still open replaces its target here, just as an
// explicit close would.
FileWriter::~FileWriter()
{
    FileWriter::close();
}

bool FileWriter::open(const QString &fileName)
{
    // Runs before the new names are set, because an earlier file that is still open is finished
    // under its old tempPath and targetPath. It also takes the mutex itself, hence its place
    // before the lock.
    close();
    QMutexLocker lock(&mutex);
    name = fileName;
    failed = false;
    // Writing through a link replaces the file it points to, not the link.
    targetPath = detail::saveTarget(fileName);
    // rename depends on the rights of the folder, not of the file, so without this check a
    // write-protected target could be replaced.
    if (const int refusal = detail::saveRefusal(targetPath)) {
        Logger::logFormatted<ERROR>("FileWriter::open, file problems - cannot open '$'", fileName);
        failed = true;
        // The reason fopen on the target would have given.
        tellSaveError(refusal);
        return false;
    }
    detail::removeSaveLeftovers(targetPath);
    // Each attempt gets a new name from the counter in saveTempPath, so a name already taken costs
    // one try. After eight failures the errno of the last one is reported.
    for (int attempt = 0; attempt < 8 && !stream; ++attempt) {
        tempPath = detail::saveTempPath(targetPath);
        // "x": never reuse a file that is already there.
        stream = fopen(QFile::encodeName(tempPath).constData(), "wbx");
    }
    if (!stream) {
        const int err = errno;
        Logger::logFormatted<ERROR>("FileWriter::open, file problems - cannot open '$'", fileName);
        tempPath.clear();
        failed = true;
        tellSaveError(err);
        return false;
    }
    return true;
}

bool FileWriter::isOpen() const
{
    return XAbstractFile::isOpen();
}

int64_t FileWriter::tell()
{
    return positionOf("FileWriter::tell");
}

// Needs the mutex held. Leaves the target untouched and both members cleared, so a later close
// finds no stream and renames nothing.
void FileWriter::discardLocked()
{
    if (stream) {
        fclose(stream);
        stream = nullptr;
    }
    if (!tempPath.isEmpty()) {
        QFile::remove(tempPath);
        tempPath.clear();
    }
}

void FileWriter::close()
{
    QMutexLocker lock(&mutex);
    // Also the way out after a failed write, which has already discarded the temporary file.
    if (!stream)
        return;
    errno = 0;
    const bool flushed = fflush(stream) == 0 && !ferror(stream);
    int err = errno;
    const bool closed = fclose(stream) == 0;
    // The flush error wins over one from fclose. If the stream was marked bad but neither call
    // left an errno, EIO stands in; after a clean close the value goes unused.
    if (err == 0)
        err = closed ? EIO : errno;
    // Must precede discardLocked, which would otherwise close the same stream a second time.
    stream = nullptr;
    if (!flushed || !closed) {
        Logger::logFormatted<ERROR>("FileWriter::close, problems writing '$', errno:$", name, err);
        failed = true;
        tellSaveError(err);
        discardLocked();
        return;
    }
    // Done before the rename, so the new content does not appear under the target's name with
    // default rights.
    if (QFile::exists(targetPath))
        QFile::setPermissions(tempPath, QFile::permissions(targetPath));
    // rename replaces the target in one step.
    if (std::rename(QFile::encodeName(tempPath).constData(),
                    QFile::encodeName(targetPath).constData())
        != 0) {
        const int err = errno;
        Logger::logFormatted<ERROR>("FileWriter::close, cannot replace '$', errno:$", name, err);
        failed = true;
        tellSaveError(err);
        discardLocked();
        return;
    }
    tempPath.clear();
    detail::setLastSaveError(QString());
}

// One failed write abandons the whole save: the temporary file is removed and later writes find no
// stream. Success means that the stream took the bytes; as it buffers them, a full disk may not
// show until close flushes.
bool FileWriter::writeLocked(const char *buffer, uint64_t count)
{
    if (!stream) {
        Logger::logFormatted<ERROR>("FileWriter::write, fp == NULL, file '$'", name);
        failed = true;
        tellSaveError(EBADF);
        return false;
    }
    // Nothing to write is a successful no-op.
    if (count == 0)
        return true;
    if (!buffer)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("values == NULL"));
    errno = 0;
    if (fwrite(buffer, 1, size_t(count), stream) != size_t(count)) {
        // A short write without a reason is a full disk.
        const int err = errno != 0 ? errno : ENOSPC;
        Logger::logFormatted<DEBUG>("::writeBytes, errno:$", err);
        Logger::logFormatted<ERROR>("FileWriter::write, cannot write '$', errno:$", name, err);
        failed = true;
        tellSaveError(err);
        discardLocked();
        return false;
    }
    return true;
}

// Drops the result, as do the typed write methods built on it. A failure is kept in failed and in
// the last save error.
void FileWriter::write(const char *buffer, uint64_t count)
{
    QMutexLocker lock(&mutex);
    writeLocked(buffer, count);
}

bool FileWriter::write(const QByteArray &data)
{
    QMutexLocker lock(&mutex);
    return writeLocked(data.constData(), uint64_t(data.size()));
}

void FileWriter::writeString(const QString &text)
{
    // Writes the Latin-1 bytes alone, with no length and no closing zero byte, so the file's
    // layout must tell where the text ends.
    write(text.toLatin1());
}

// Stores the value in the machine's own byte order, as readLONG expects it; the other numeric
// writers do the same.
void FileWriter::writeLONG(int64_t value)
{
    write(reinterpret_cast<const char *>(&value), sizeof(value));
}

void FileWriter::writeUINT(uint32_t value)
{
    write(reinterpret_cast<const char *>(&value), sizeof(value));
}

void FileWriter::writeBool(bool value)
{
    const char b = value ? 1 : 0;
    write(&b, 1);
}

void FileWriter::writeChar(char value)
{
    write(&value, 1);
}

void FileWriter::writeShort(short value)
{
    write(reinterpret_cast<const char *>(&value), sizeof(value));
}

void FileWriter::writeInt(int value)
{
    write(reinterpret_cast<const char *>(&value), sizeof(value));
}

void FileWriter::writeFloat(float value)
{
    write(reinterpret_cast<const char *>(&value), sizeof(value));
}

void FileWriter::writeDouble(double value)
{
    write(reinterpret_cast<const char *>(&value), sizeof(value));
}

void FileWriter::writeLineAscii(const QString &text)
{
    // The stream is binary, so the newline goes out as a single byte on every platform.
    write((text + QLatin1Char('\n')).toLatin1());
}

} // namespace orv
