#include <orv/XLineReaderDA.h>

#include "FindTables.h"

#include <orv/AbstractMemory.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XStringStream.h>
#include <orv/XUTF8_Detector.h>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace orv {

namespace {

// Reading small files is much cheaper than mapping them from many threads at once (mapping and
// unmapping serialise on the address space), and a read file cannot vanish under the reader.
std::atomic<quint64> &readLimit()
{
    static std::atomic<quint64> limit {quint64(16) << 20};
    return limit;
}

const XLineInfo &invalidRecord()
{
    static const XLineInfo record;
    return record;
}

} // namespace

quint64 XLineReaderDA::bufferedReadLimit()
{
    return readLimit().load();
}

void XLineReaderDA::setBufferedReadLimit(quint64 bytes)
{
    readLimit().store(bytes);
}

XLineReaderDA::XLineReaderDA() = default;

XLineReaderDA::XLineReaderDA(const AbstractMemory &mem, quint64 maxLineLength, bool createLines)
{
    lineReader.setMemory(&mem, maxLineLength);
    if (createLines)
        create_internal_line_infos();
}

XLineReaderDA::~XLineReaderDA()
{
    if (flagFileMode && fileMapper.isMapped())
        fileMapper.unMap();
}

bool XLineReaderDA::openFile(const QFileInfo &fi, quint64 maxLineLength, bool createLines)
{
    return openFile(fi.absoluteFilePath(), maxLineLength, createLines);
}

bool XLineReaderDA::openFile(const QString &path, quint64 maxLineLength, bool createLines)
{
    if (flagFileMode) {
        Logger::logFormatted<ERROR>("XLineReaderDA::openFile, <<<$>>> already mapped", path);
        return false;
    }
    flagFileMode = true;
    longestLineCache = 0;
    file = path;

    const qint64 size = QFileInfo(path).size();
    if (size > 0 && quint64(size) <= bufferedReadLimit()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            Logger::logFormatted<ERROR>("XLineReaderDA::open, problems mapping file <$> !", file);
            return false;
        }
        buffer.resize(int(size));
        qint64 done = 0;
        while (done < size) {
            const qint64 got = f.read(buffer.data() + done, size - done);
            if (got <= 0)
                break;
            done += got;
        }
        // A file that shrank meanwhile is taken as far as it could be read.
        buffer.resize(int(done));
        if (buffer.isEmpty())
            return false;
        buffered = true;
        lineReader.setBytes(buffer.constData(), quint64(buffer.size()), maxLineLength);
    } else {
        fileMapper.setFileName(path);
        if (!fileMapper.mapReadOnly()) {
            Logger::logFormatted<ERROR>("XLineReaderDA::open, problems mapping file <$> !", file);
            return false;
        }
        if (fileMapper.length() == 0)
            return false;
        const char *p = static_cast<const XFileMapper &>(fileMapper).mem();
        if (!p) {
            Logger::logFormatted<ERROR>("XLineReaderDA::open, mem() == nullptr, file <$> !", file);
            return false;
        }
        lineReader.setBytes(p, fileMapper.length(), maxLineLength);
    }
    if (createLines)
        create_internal_line_infos();
    return true;
}

void XLineReaderDA::setMemory(const AbstractMemory &mem, quint64 maxLineLength)
{
    flagFileMode = false;
    lineReader.setMemory(&mem, maxLineLength);
}

void XLineReaderDA::re_load(quint64 maxLineLength)
{
    lineNrNext = 0;
    subLineNext = 0;
    if (flagFileMode && !isOpen()) {
        Logger::logFormatted<ERROR>("XLineReaderDA::re_load, !fileMapper.isMapped()");
        return;
    }
    lineReader.seekHome();
    lineReader.setMaxLineLength(maxLineLength);
    longestLineCache = 0;
    arLines = createLineInfos(true);
}

void XLineReaderDA::closeFile()
{
    if (!flagFileMode)
        return;
    if (buffered) {
        buffered = false;
        buffer = QByteArray();
        lineReader.release();
    } else if (fileMapper.isMapped()) {
        fileMapper.unMap();
        lineReader.release();
    }
}

void XLineReaderDA::seekHome()
{
    if (lineReader.hasMemory)
        lineReader.pCurrent = lineReader.pMem;
    lineNrNext = 0;
    subLineNext = 0;
    flagWrappedUTF8Extended = false;
}

void XLineReaderDA::check_if_binary_file()
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(lineReader.pMem);
    const quint64 n = qMin<quint64>(lineReader.length(), 1024);
    for (quint64 i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0x20 && b != 0x08 && b != 0x09 && b != 0x0A && b != 0x0D) {
            flagBinaryFile = true;
            return;
        }
    }
}

bool XLineReaderDA::nextRecord(bool wrap, XLineInfo &li)
{
    const char *mem = lineReader.pMem;
    const char *start = lineReader.pCurrent;
    const char *end = lineReader.pLast;
    if (!mem || !start || start >= end)
        return false;
    const quint64 max = lineReader.maxLen;
    li = XLineInfo();
    li.posMemory = quint64(start - mem);
    li.lineNr = lineNrNext;

    const char *lf = static_cast<const char *>(std::memchr(start, '\n', size_t(end - start)));
    const char *lineEnd = lf ? lf : end;
    const quint64 n = quint64(lineEnd - start);
    if (n <= max) {
        li.length = quint32(n);
        if (n > 0 && lineEnd[-1] == '\r')
            li.length = quint32(n - 1);
        li.lengthTotal = quint32(n + 1);
        lineReader.pCurrent = lineEnd + 1;
        ++lineNrNext;
        if (wrap) {
            li.subLine = qint32(subLineNext);
            subLineNext = 0;
        }
        li.flagLF = true;
        return true;
    }
    if (!wrap) {
        li.length = li.lengthTotal = quint32(max);
        lineReader.pCurrent = start + max;
        return true;
    }

    const FindTables &tables = FindTables::get();
    const unsigned char *s = reinterpret_cast<const unsigned char *>(start);
    const quint64 q = max;
    quint64 length = 0;
    quint64 advance = 0;
    for (quint64 p = q; p >= 1 && advance == 0; --p) {
        if (tables.wrapByte[s[p]]) {
            if (p == q) {
                length = max;
                advance = max;
            } else {
                length = p + 1;
                advance = p + 1;
            }
        } else if (p + 3 <= q && tables.isCjkMark(s + p)) {
            length = p + 3;
            advance = p + 3;
            flagWrappedUTF8Extended = true;
        }
    }
    if (advance == 0) {
        for (quint64 p = q; p >= 1; --p) {
            if (XUTF8_Detector::matchFirstByteOfSequences(s[p])) {
                length = p;
                advance = p;
                break;
            }
        }
    }
    if (advance == 0)
        length = advance = max;
    li.length = li.lengthTotal = quint32(length);
    li.subLine = qint32(subLineNext++);
    lineReader.pCurrent = start + advance;
    return true;
}

std::vector<XLineInfo> XLineReaderDA::createLineInfos(bool wrap)
{
    std::vector<XLineInfo> lines;
    flagBinaryFile = false;
    if (!lineReader.hasMemory)
        return lines;
    check_if_binary_file();
    const quint64 rest = quint64(lineReader.pLast - lineReader.pCurrent);
    lines.reserve(size_t(rest / 48 + 4));
    XLineInfo li;
    while (nextRecord(wrap, li))
        lines.push_back(li);
    return lines;
}

quint32 XLineReaderDA::create_internal_line_infos()
{
    arLines = createLineInfos(true);
    return quint32(arLines.size());
}

const XLineInfo &XLineReaderDA::lineInfoAt(uint index) const
{
    return index < arLines.size() ? arLines[index] : invalidRecord();
}

int XLineReaderDA::file_to_screen(uint index) const
{
    if (index >= arLines.size()) {
        Logger::logFormatted<ERROR>(
            "XLineReaderDA::file_to_screen, range problem, index >= arLines.size(), $ >=$", index,
            quint64(arLines.size()));
        return -1;
    }
    // Reader-built records raise the line number by one per file line.
    return int(arLines[index].lineNr - arLines.front().lineNr);
}

bool XLineReaderDA::checkRecord(const XLineInfo &li, const char *where, bool fromRecord) const
{
    if (!lineReader.isValidPos(li.posMemory)) {
        Logger::logFormatted<ERROR>(
            where[0] == 'l'
                ? "XLineReaderDA::lineAt, !lineReader.isValidPos(li.posMemory), pos:$"
                : "XLineReaderDA::cStringAt, !lineReader.isValidPos(li.posMemory), pos:$",
            li.posMemory);
        return false;
    }
    const quint64 last = li.posMemory + li.length - 1;
    if (!lineReader.isValidPos(last)) {
        if (where[0] == 'l') {
            Logger::logFormatted<ERROR>(
                "XLineReaderDA::lineAt,B, !lineReader.isValidPos(li.posMemory), pos:$, get_max "
                "pos:$",
                last, lineReader.length());
            if (fromRecord)
                Logger::logFormatted<ERROR>(4, "li:$", li.toString());
        } else {
            Logger::logFormatted<ERROR>(
                "XLineReaderDA::cStringAt,C, !lineReader.isValidPos(li.posMemory), pos:$, get_max "
                "pos:$",
                last, lineReader.length());
        }
        return false;
    }
    return true;
}

QString XLineReaderDA::lineAt(uint index) const
{
    if (index >= arLines.size()) {
        Logger::logFormatted<ERROR>("XLineReaderDA::lineAt, index:$, allowed range:0-$", index,
                                    quint64(arLines.size()));
        return QString();
    }
    const XLineInfo &li = arLines[index];
    if (li.length == 0 || !checkRecord(li, "lineAt", false))
        return QString();
    return QString::fromUtf8(lineReader.pMem + li.posMemory, int(li.length));
}

QString XLineReaderDA::lineAt(const XLineInfo &li) const
{
    if (li.length == 0 || !checkRecord(li, "lineAt", true))
        return QString();
    if (li.length > quint32(INT_MAX / 2)) {
        Logger::logFormatted<ERROR>(
            "XLineReaderDA::lineAt, record of $ bytes is too long to decode", li.length);
        return QString();
    }
    return QString::fromUtf8(lineReader.pMem + li.posMemory, int(li.length));
}

QString XLineReaderDA::paragraphAt(uint index) const
{
    return lineAt(index);
}

int XLineReaderDA::recordIndexAtPos(qint64 pos) const
{
    if (pos < 0 || arLines.empty())
        return -1;
    auto it = std::upper_bound(arLines.begin(), arLines.end(), quint64(pos),
                               [](quint64 p, const XLineInfo &li) { return p < li.posMemory; });
    if (it == arLines.begin())
        return -1;
    const int j = int(it - arLines.begin()) - 1;
    // A cut piece's range ends where the next piece begins; the earlier record wins.
    if (j > 0 && arLines[size_t(j - 1)].isInRange(quint64(pos)))
        return j - 1;
    return arLines[size_t(j)].isInRange(quint64(pos)) ? j : -1;
}

QString XLineReaderDA::lineAtRamPos(int pos) const
{
    const int i = recordIndexAtPos(pos);
    return i < 0 ? QString() : lineAt(arLines[size_t(i)]);
}

XLineInfo XLineReaderDA::lineInfoAtRamPos(int pos) const
{
    const int i = recordIndexAtPos(pos);
    return i < 0 ? XLineInfo() : arLines[size_t(i)];
}

quint64 XLineReaderDA::longestLine() const
{
    quint64 cached = longestLineCache;
    if (cached != 0)
        return cached;
    quint64 longest = 0;
    for (const XLineInfo &li : arLines)
        longest = qMax<quint64>(longest, li.length);
    if (longest != 0)
        longestLineCache = longest;
    return longest;
}

quint64 XLineReaderDA::countAllBytes() const
{
    return flagFileMode && isOpen() ? lineReader.length() : 0;
}

QString XLineReaderDA::toString(bool details) const
{
    if (file.isEmpty())
        return QStringLiteral("file ???");
    if (flagFileMode && !isOpen())
        return QStringLiteral("not open (XLineReaderDA)");
    if (!details)
        return xprintF("lines:$", quint64(arLines.size()));
    quint64 total = 0;
    quint64 inLines = 0;
    for (const XLineInfo &li : arLines) {
        total += li.lengthTotal;
        inLines += li.length;
    }
    return xprintF("lines:$, bytesTotal:$, bytesInLines:$, longestLine:$", quint64(arLines.size()),
                   format1000(total), format1000(inLines), longestLine());
}

QString XLineReaderDA::midString(uint posStart, uint posEnd) const
{
    return lineReader.midString(posStart, posEnd);
}

const char *XLineReaderDA::cStringAt(const XLineInfo &li) const
{
    static const char empty[1] = {0};
    char *out = lineReader.pLine;
    if (!out)
        return empty;
    if (li.length == 0 || !checkRecord(li, "cStringAt", true)) {
        out[0] = 0;
        return out;
    }
    // A joined paragraph can be longer than the line buffer: copy only what fits.
    const size_t n = size_t(qMin<quint64>(li.length, lineReader.maxLen));
    const char *src = lineReader.pMem + li.posMemory;
    const void *nul = std::memchr(src, 0, n);
    const size_t copy = nul ? size_t(static_cast<const char *>(nul) - src) : n;
    std::memcpy(out, src, copy);
    out[copy] = 0;
    return out;
}

const char *XLineReaderDA::getMemory() const
{
    return flagFileMode && isOpen() ? lineReader.pMem : nullptr;
}

bool XLineReaderDA::isOpen() const
{
    if (!flagFileMode)
        return true;
    return buffered || fileMapper.isMapped();
}

} // namespace orv
