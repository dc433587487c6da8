#pragma once

#include <orv/base_export.h>

#include <orv/AbstractReader.h>
#include <orv/XByteArray.h>

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace orv {

// A file behind a C runtime stream. Operations on a closed stream answer false or -1 and log;
// they never end the program.
struct ORV_BASE_EXPORT XAbstractFile
{
    XAbstractFile() = default;
    XAbstractFile(const XAbstractFile &) = delete;
    XAbstractFile &operator=(const XAbstractFile &) = delete;
    virtual ~XAbstractFile();

    virtual bool open(const QString &name) = 0;
    virtual bool isOpen() const;
    virtual int64_t tell();
    virtual void close();

    QString fileName() const { return name; }

protected:
    // The stream's position, or -1 with a log line naming the caller when it is closed.
    int64_t positionOf(const char *caller);

    FILE *stream = nullptr;
    QString name;
    mutable QMutex mutex;
};

// Scalars, blocks, zero-terminated texts and text lines from a file, in native byte order.
class ORV_BASE_EXPORT FileReader : public XAbstractFile, public AbstractReader
{
public:
    explicit FileReader(const QString &name = QString());
    explicit FileReader(const char *path);
    ~FileReader() override;

    bool open(const char *path);
    bool open(const QString &name) override;
    bool isOpen() const override;
    int64_t tell() override;
    void close() override;
    virtual QString toString();

    uint64_t readBytes(char *buffer, uint64_t count) override;
    bool seek(int64_t position) override;
    int64_t readLONG() override;
    uint32_t readUINT() override;
    int64_t getLenOfBlock() override { return fileLength; }
    QString readString() override;
    bool readBool() override;

    char readChar();
    unsigned char readUChar();
    short readShort();
    unsigned short readUShort();
    int readInt();
    unsigned int readUInt();
    uint64_t readULONG();
    float readFloat();
    double readDouble();

    // One line without its line feed (and a carriage return before it); long lines come in
    // pieces of at most maxLen - 3 bytes.
    QString readAsciiLine(unsigned maxLen);
    // Flags: 2 trim, 4 skip empty lines, 8 skip lines starting with "#".
    int readAllAsciiLines(std::vector<QString> &lines, unsigned maxLen, int flags);
    int64_t readLastLONG();
    int64_t getReadPos();
    bool isEOF() const { return flagEOF; }

    // The whole file in a new buffer the caller frees with delete[]; null (len 0) when the file
    // is missing, longer than maxLen or could not be read whole.
    static char *readBufferFromFile(const QString &name, int64_t &len, int64_t maxLen);
    static XByteArray readXByteArrayFromFile(const QString &name, int64_t maxLen);

private:
    template<typename T>
    T readValue();
    bool openStream(const QByteArray &encodedPath);
    // One block read while the mutex is held; closes the stream at its end or on an error.
    uint64_t readBlockLocked(char *buffer, uint64_t count);

    bool flagEOF = false;
    int64_t fileLength = -1;
};

// Writes scalars, blocks and texts. The bytes go to a temporary file beside the target, which
// replaces the target when the writer is closed; a failed write discards it and keeps the old file.
struct ORV_BASE_EXPORT FileWriter : public XAbstractFile, public AbstractWriter
{
    FileWriter() = default;
    ~FileWriter() override;

    bool open(const QString &name) override;
    bool isOpen() const override;
    int64_t tell() override;
    // Puts the written file in place; see hasFailed for the outcome.
    void close() override;

    void write(const char *buffer, uint64_t count) override;
    void writeString(const QString &text) override;
    void writeLONG(int64_t value) override;
    void writeUINT(uint32_t value) override;
    void writeBool(bool value) override;

    bool write(const QByteArray &data);
    void writeChar(char value);
    void writeShort(short value);
    void writeInt(int value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeLineAscii(const QString &text);

    // True after a refused write, a write on a closed stream or a file that could not be put in
    // place; cleared by open.
    bool hasFailed() const { return failed; }

private:
    bool writeLocked(const char *buffer, uint64_t count);
    void discardLocked();

    QString targetPath;
    QString tempPath;
    bool failed = false;
};

} // namespace orv
