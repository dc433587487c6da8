#pragma once

#include <orv/XAtomic.h>
#include <orv/XDirectLineAccess.h>
#include <orv/XFileMapper.h>
#include <orv/XLineInfo.h>
#include <orv/XLineReader.h>
#include <orv/XNotSearched.h>
#include <orv/XStopCheck.h>
#include <orv/XUTF8_Detector.h>
#include <orv/base_export.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orv {

class AbstractMemory;
class XOpenFolder;

namespace find {
struct ReaderAccess;
}
namespace os {
class ReadFile;
}

// The lines of a file (or of a caller's memory block) as records, cut at a
// maximum line length, decoded only when asked for. A reader opens one file in
// its life.
class ORV_BASE_EXPORT XLineReaderDA : public XDirectLineAccess
{
public:
    XLineReaderDA();
    XLineReaderDA(const AbstractMemory &mem, quint64 maxLineLength, bool createLines);
    virtual ~XLineReaderDA();
    XLineReaderDA(const XLineReaderDA &) = delete;
    XLineReaderDA &operator=(const XLineReaderDA &) = delete;

    bool openFile(const QString &path, quint64 maxLineLength, bool createLines);
    bool openFile(const QFileInfo &file, quint64 maxLineLength, bool createLines);
    // The file path, opened by its name relative to folder when folder is open and holds it,
    // else by its path; read as openFile does.
    bool openFile(const XOpenFolder &folder, const QString &path, quint64 maxLineLength,
                  bool createLines);
    void setMemory(const AbstractMemory &mem, quint64 maxLineLength);
    void re_load(quint64 maxLineLength);
    void closeFile();
    void seekHome();

    std::vector<XLineInfo> createLineInfos(bool wrap);
    quint32 create_internal_line_infos();
    const std::vector<XLineInfo> &lineInfos() const
    {
        ensureLines();
        return arLines;
    }
    std::vector<XLineInfo>::const_iterator begin() const { return lineInfos().begin(); }
    std::vector<XLineInfo>::const_iterator end() const { return lineInfos().end(); }
    // Out of range: a shared invalid record.
    const XLineInfo &lineInfoAt(uint index) const;
    int file_to_screen(uint index) const;

    QString lineAt(uint index) const override;
    QString lineAt(const XLineInfo &li) const override;
    QString paragraphAt(uint index) const override;
    QString lineAtRamPos(int pos) const override;
    XLineInfo lineInfoAtRamPos(int pos) const override;
    quint64 countLines() const override;
    quint64 longestLine() const override;
    quint64 countAllBytes() const override;
    QString toString(bool details) const override;
    QString midString(uint posStart, uint posEnd) const override;

    const char *cStringAt(const XLineInfo &li) const;
    const char *getMemory() const;
    quint64 getMemorySize() const { return lineReader.getMemorySize(); }
    QString getFile() const { return file; }
    bool isOpen() const;
    bool is_binary_file() const { return flagBinaryFile; }
    // Whether a file that begins with these bytes is binary: a control byte other than
    // backspace, tab, line feed and carriage return in its first 1024 bytes.
    static bool is_binary_start(const char *bytes, quint64 length);
    bool isWrappedUTF8Extended() const
    {
        ensureLines();
        return flagWrappedUTF8Extended;
    }
    XUTF8_Detector detect_UTF8(quint64 maxBytes) const { return lineReader.detect_UTF8(maxBytes); }
    // Why the last openFile failed (None when it succeeded or the file was empty).
    NotSearched openFailure() const { return failure; }
    // False when the file has more lines than the records can hold (or memory allows): the
    // records then end early.
    bool hasAllRecords() const
    {
        ensureLines();
        return !recordsCut;
    }
    // Asked about once per MiB while the records are built; a stop leaves them incomplete.
    void setStopCheck(XStopCheck check) { stopCheck = std::move(check); }
    bool wasStopped() const { return stopped; }

    // Files below this size are read into a buffer of the reader's own instead of
    // being mapped.
    static quint64 bufferedReadLimit();
    static void setBufferedReadLimit(quint64 bytes);

    // The read buffer's memory: whole pages.
    struct PageDelete
    {
        void operator()(char *p) const;
    };
    using PageBuffer = std::unique_ptr<char[], PageDelete>;

private:
    friend struct find::ReaderAccess;
    // The records of an opened file are built when something first needs them, so a file the
    // search rejects by its bytes alone never gets them.
    void ensureLines() const
    {
        if (linesPending)
            const_cast<XLineReaderDA *>(this)->buildPendingLines();
    }
    void buildPendingLines();
    // The file named name in the open folder dirFd; path names it in log lines and for mapping.
    bool openFileAt(int dirFd, const char *name, const QString &path, quint64 maxLineLength,
                    bool createLines);
    // A reader opens one file in its life.
    bool beginOpen(const QString &path);
    bool readOpened(os::ReadFile &f, quint64 maxLineLength, bool createLines);
    bool recordsAreLines() const;
    bool nextRecord(bool wrap, XLineInfo &li, const char *knownLineEnd = nullptr);
    // A maximum of 0 would cut pieces of no bytes without end.
    quint64 cutLength() const { return qMax<quint64>(lineReader.maxLineLength(), 1); }
    bool mapFile(quint64 maxLineLength);
    void check_if_binary_file();
    bool checkRecord(const XLineInfo &li, const char *where, bool fromRecord) const;
    QString decodeRecord(const XLineInfo &li) const;
    int recordIndexAtPos(qint64 pos) const;

    QString file;
    // Made only for files that are mapped, not read.
    std::unique_ptr<XFileMapper> fileMapper;
    XLineReader lineReader;
    std::vector<XLineInfo> arLines;
    mutable XAtomic<quint64> longestLineCache;
    XAtomic<bool> flagFileMode;
    XAtomic<bool> flagBinaryFile;
    quint32 lineNrNext = 0;
    quint32 subLineNext = 0;
    bool flagWrappedUTF8Extended = false;
    // The file's bytes when it was read instead of mapped.
    char *takeBuffer(size_t size);
    void releaseBuffer();
    PageBuffer buffer;
    size_t bufferCapacity = 0;
    bool buffered = false;
    bool linesPending = false;
    bool recordsCut = false;
    bool stopped = false;
    XStopCheck stopCheck;
    NotSearched failure = NotSearched::None;
    // The size the file had when it was opened.
    qint64 openedSize = -1;
    static constexpr size_t maxRecords = size_t(INT32_MAX);
};

} // namespace orv
