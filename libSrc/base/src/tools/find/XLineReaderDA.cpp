#include <orv/XLineReaderDA.h>

#include "CpuFeatures.h"
#include "FindTables.h"
#include "srcPosix/ReadFile.h"

#include <orv/AbstractMemory.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XOpenFolder.h>
#include <orv/XStringStream.h>
#include <orv/XUTF8_Detector.h>

#include <QFile>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

namespace orv {

namespace {

// Small files are read, not mapped: from many threads at once mapping and unmapping serialise on
// the address space, and the open benchmark finds reading faster up to about a megabyte.
std::atomic<quint64> &readLimit()
{
    static std::atomic<quint64> limit {quint64(1) << 20};
    return limit;
}

const std::align_val_t kPage {4096};

struct SpareBuffer
{
    XLineReaderDA::PageBuffer data;
    size_t capacity = 0;
};

SpareBuffer &spareBuffer()
{
    static thread_local SpareBuffer spare;
    return spare;
}

const XLineInfo &invalidRecord()
{
    static const XLineInfo record;
    return record;
}

// Calls onLineFeed with the address of every line feed in [q, end), in order.
template<typename OnLineFeed>
void forEachLineFeed(const char *q, const char *end, OnLineFeed &&onLineFeed)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - q >= 16; q += 16) {
        unsigned mask = unsigned(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(q)), lf)));
        while (mask) {
            onLineFeed(q + __builtin_ctz(mask));
            mask &= mask - 1;
        }
    }
#endif
    for (; q < end; ++q)
        if (*q == '\n')
            onLineFeed(q);
}

// True when no line from p to end is longer than max bytes. Each step looks back from max bytes
// ahead for the last line feed: every line before it is shorter, so each byte is read about once,
// at memrchr's speed. The stop check, when there is one, is asked about once per MiB: a stop
// answers false.
bool everyLineFits(const char *p, const char *end, quint64 max, const XStopCheck &stop)
{
    const char *ask = p + stopCheckStride;
    while (quint64(end - p) > max) {
        if (stop && p >= ask) {
            if (stop())
                return false;
            ask = p + stopCheckStride;
        }
        const void *lf = memrchr(p, '\n', size_t(max + 1));
        if (!lf)
            return false;
        p = static_cast<const char *>(lf) + 1;
    }
    return true;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same count thirty-two bytes a step, where the processor has AVX2; the bytes of a file just
// read are in the cache, so the count goes as fast as the steps.
__attribute__((target("avx2"))) quint64 sumAvx2(__m256i counts)
{
    const __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
    return quint64(_mm256_extract_epi64(sums, 0)) + quint64(_mm256_extract_epi64(sums, 1))
        + quint64(_mm256_extract_epi64(sums, 2)) + quint64(_mm256_extract_epi64(sums, 3));
}

__attribute__((target("avx2"))) quint64 countLineFeedsAvx2(const char *&q, const char *end)
{
    quint64 lineFeeds = 0;
    const __m256i lf = _mm256_set1_epi8('\n');
    auto at = [&q](int k) {
        return reinterpret_cast<const __m256i *>(q + 32 * k);
    };
    while (end - q >= 128) {
        const char *stop = q + 128 * qMin<qint64>(255, (end - q) / 128);
        __m256i c0 = _mm256_setzero_si256(), c1 = c0, c2 = c0, c3 = c0;
        for (; q < stop; q += 128) {
            c0 = _mm256_sub_epi8(c0, _mm256_cmpeq_epi8(_mm256_loadu_si256(at(0)), lf));
            c1 = _mm256_sub_epi8(c1, _mm256_cmpeq_epi8(_mm256_loadu_si256(at(1)), lf));
            c2 = _mm256_sub_epi8(c2, _mm256_cmpeq_epi8(_mm256_loadu_si256(at(2)), lf));
            c3 = _mm256_sub_epi8(c3, _mm256_cmpeq_epi8(_mm256_loadu_si256(at(3)), lf));
        }
        lineFeeds += sumAvx2(c0) + sumAvx2(c1) + sumAvx2(c2) + sumAvx2(c3);
    }
    return lineFeeds;
}

#endif

quint64 countLineFeeds(const char *q, const char *end)
{
    quint64 lineFeeds = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (find::hasAvx2())
        lineFeeds += countLineFeedsAvx2(q, end);
#endif
#if defined(__SSE2__)
    // Byte counters that each step lowers by one per line feed, summed before they wrap; four of
    // them, so that the steps do not wait on each other.
    const __m128i lf = _mm_set1_epi8('\n');
    auto step = [&](__m128i &counts, const char *at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, lf));
    };
    auto sum = [](__m128i counts) {
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        return quint64(_mm_cvtsi128_si32(sums)) + quint64(_mm_extract_epi16(sums, 4));
    };
    while (end - q >= 64) {
        const char *stop = q + 64 * qMin<qint64>(255, (end - q) / 64);
        __m128i c0 = _mm_setzero_si128(), c1 = c0, c2 = c0, c3 = c0;
        for (; q < stop; q += 64) {
            step(c0, q);
            step(c1, q + 16);
            step(c2, q + 32);
            step(c3, q + 48);
        }
        lineFeeds += sum(c0) + sum(c1) + sum(c2) + sum(c3);
    }
#endif
    for (; q < end; ++q)
        lineFeeds += *q == '\n' ? 1 : 0;
    return lineFeeds;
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

void XLineReaderDA::PageDelete::operator()(char *p) const
{
    ::operator delete[](p, kPage);
}

XLineReaderDA::XLineReaderDA() = default;

XLineReaderDA::XLineReaderDA(const AbstractMemory &mem, quint64 maxLineLength, bool createLines)
{
    lineReader.setMemory(&mem, maxLineLength);
    linesPending = createLines;
    if (createLines)
        check_if_binary_file();
}

void XLineReaderDA::releaseBuffer()
{
    SpareBuffer &spare = spareBuffer();
    if (buffer && bufferCapacity > spare.capacity) {
        spare.data = std::move(buffer);
        spare.capacity = bufferCapacity;
    }
    buffer.reset();
    bufferCapacity = 0;
}

XLineReaderDA::~XLineReaderDA()
{
    releaseBuffer();
    if (flagFileMode && fileMapper && fileMapper->isMapped())
        fileMapper->unMap();
}

bool XLineReaderDA::openFile(const QFileInfo &fi, quint64 maxLineLength, bool createLines)
{
    return openFile(fi.absoluteFilePath(), maxLineLength, createLines);
}

bool XLineReaderDA::openFile(const QString &path, quint64 maxLineLength, bool createLines)
{
    if (!beginOpen(path))
        return false;
    os::ReadFile f;
    f.open(path);
    return readOpened(f, maxLineLength, createLines);
}

bool XLineReaderDA::openFile(const XOpenFolder &folder, const QString &path, quint64 maxLineLength,
                             bool createLines)
{
    const QByteArray encoded = QFile::encodeName(path);
    const char *name = folder.nameIn(encoded);
    if (!name)
        return openFile(path, maxLineLength, createLines);
    return openFileAt(folder.fd, name, path, maxLineLength, createLines);
}

bool XLineReaderDA::openFileAt(int dirFd, const char *name, const QString &path,
                               quint64 maxLineLength, bool createLines)
{
    if (!beginOpen(path))
        return false;
    os::ReadFile f;
    f.openAt(dirFd, name);
    return readOpened(f, maxLineLength, createLines);
}

bool XLineReaderDA::beginOpen(const QString &path)
{
    if (flagFileMode) {
        Logger::logFormatted<ERROR>("XLineReaderDA::openFile, <<<$>>> already mapped", path);
        return false;
    }
    flagFileMode = true;
    longestLineCache = 0;
    file = path;
    return true;
}

bool XLineReaderDA::readOpened(os::ReadFile &f, quint64 maxLineLength, bool createLines)
{
    if (f.error() != 0) {
        failure = f.error() == ENOENT || f.error() == ENOTDIR ? NotSearched::Vanished
                                                              : NotSearched::Unreadable;
        Logger::logFormatted<ERROR>("XLineReaderDA::open, problems mapping file <$> !", file);
        return false;
    }
    const qint64 size = f.size();
    openedSize = size;
    if (size == 0)
        return false;
    if (quint64(size) <= bufferedReadLimit()) {
        char *to = takeBuffer(size_t(size));
        const qint64 done = f.read(to, size);
        // A file that shrank meanwhile is taken as far as it could be read.
        if (done <= 0) {
            releaseBuffer();
            if (done < 0) {
                failure = NotSearched::Unreadable;
                Logger::logFormatted<ERROR>("XLineReaderDA::open, problems reading file <$> !",
                                            file);
            }
            return false;
        }
        buffered = true;
        lineReader.setBytes(to, quint64(done), maxLineLength);
    } else {
        f.close();
        if (!mapFile(maxLineLength))
            return false;
    }
    linesPending = createLines;
    if (createLines)
        check_if_binary_file();
    return true;
}

char *XLineReaderDA::takeBuffer(size_t size)
{
    // The buffer of the last reader this thread closed is taken again when it is large enough:
    // its pages are already there. A new one is rounded up to a power of two, so that a thread
    // soon holds one that fits most files and stops faulting in fresh pages per file.
    SpareBuffer &spare = spareBuffer();
    if (spare.capacity >= size) {
        buffer = std::move(spare.data);
        bufferCapacity = spare.capacity;
        spare.capacity = 0;
    } else {
        size_t capacity = 64 * 1024;
        while (capacity < size)
            capacity *= 2;
        // At a page boundary the kernel's copy from its cached pages keeps each byte's offset
        // within the page; a target some bytes past it, where malloc puts large blocks, makes
        // the copy stall on stores it takes for ones it has to wait for, at half its speed.
        buffer.reset(static_cast<char *>(::operator new[](capacity, kPage)));
        bufferCapacity = capacity;
    }
    return buffer.get();
}

bool XLineReaderDA::mapFile(quint64 maxLineLength)
{
    fileMapper.reset(new XFileMapper());
    fileMapper->setFileName(file);
    if (!fileMapper->mapReadOnly()) {
        failure = NotSearched::Unreadable;
        Logger::logFormatted<ERROR>("XLineReaderDA::open, problems mapping file <$> !", file);
        return false;
    }
    if (fileMapper->length() == 0)
        return false;
    const char *p = static_cast<const XFileMapper &>(*fileMapper).mem();
    if (!p) {
        failure = NotSearched::Unreadable;
        Logger::logFormatted<ERROR>("XLineReaderDA::open, mem() == nullptr, file <$> !", file);
        return false;
    }
    lineReader.setBytes(p, fileMapper->length(), maxLineLength);
    return true;
}

void XLineReaderDA::buildPendingLines()
{
    linesPending = false;
    create_internal_line_infos();
}

void XLineReaderDA::setMemory(const AbstractMemory &mem, quint64 maxLineLength)
{
    ensureLines();
    flagFileMode = false;
    lineReader.setMemory(&mem, maxLineLength);
}

void XLineReaderDA::re_load(quint64 maxLineLength)
{
    ensureLines();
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
    ensureLines(); // the records outlive the mapping
    if (!flagFileMode)
        return;
    if (buffered) {
        buffered = false;
        releaseBuffer();
        lineReader.release();
    } else if (fileMapper && fileMapper->isMapped()) {
        fileMapper->unMap();
        lineReader.release();
    }
}

void XLineReaderDA::seekHome()
{
    ensureLines();
    if (lineReader.hasMemory)
        lineReader.pCurrent = lineReader.pMem;
    lineNrNext = 0;
    subLineNext = 0;
    flagWrappedUTF8Extended = false;
}

void XLineReaderDA::check_if_binary_file()
{
    if (lineReader.pMem && is_binary_start(lineReader.pMem, lineReader.length()))
        flagBinaryFile = true;
}

bool XLineReaderDA::is_binary_start(const char *bytes, quint64 length)
{
    // Binary: a control byte other than backspace, tab, line feed and carriage return in the
    // first 1024 bytes.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
    const quint64 n = p ? qMin<quint64>(length, 1024) : 0;
    quint64 i = 0;
#if defined(__SSE2__)
    // Per byte x: a control byte is x < 0x20 (unsigned), allowed are 8 to 10 (x - 8 < 3) and 13.
    // Sixty-four bytes are tested together.
    const __m128i low = _mm_set1_epi8(0x1F);
    const __m128i eight = _mm_set1_epi8(8);
    const __m128i two = _mm_set1_epi8(2);
    const __m128i cr = _mm_set1_epi8(0x0D);
    auto controls = [&](const unsigned char *at) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i below = _mm_cmpeq_epi8(_mm_min_epu8(x, low), x);
        const __m128i d = _mm_sub_epi8(x, eight);
        const __m128i allowed =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(d, two), d), _mm_cmpeq_epi8(x, cr));
        return _mm_andnot_si128(allowed, below);
    };
    for (; i + 64 <= n; i += 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(controls(p + i), controls(p + i + 16)),
                                         _mm_or_si128(controls(p + i + 32), controls(p + i + 48)));
        if (_mm_movemask_epi8(any) != 0)
            return true;
    }
    for (; i + 16 <= n; i += 16) {
        if (_mm_movemask_epi8(controls(p + i)) != 0)
            return true;
    }
#endif
    for (; i < n; ++i) {
        const unsigned char b = p[i];
        if (b < 0x20 && b != 0x08 && b != 0x09 && b != 0x0A && b != 0x0D)
            return true;
    }
    return false;
}

bool XLineReaderDA::nextRecord(bool wrap, XLineInfo &li, const char *knownLineEnd)
{
    const char *mem = lineReader.pMem;
    const char *start = lineReader.pCurrent;
    const char *end = lineReader.pLast;
    if (!mem || !start || start >= end)
        return false;
    const quint64 max = cutLength();
    li = XLineInfo();
    li.posMemory = quint64(start - mem);
    li.lineNr = lineNrNext;

    // The caller that already knows where the line ends spares a search per piece, which on one
    // long line would cost its whole rest every time.
    const char *lineEnd = knownLineEnd;
    if (!lineEnd) {
        const char *lf = static_cast<const char *>(std::memchr(start, '\n', size_t(end - start)));
        lineEnd = lf ? lf : end;
    }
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
    ensureLines();
    std::vector<XLineInfo> lines;
    flagBinaryFile = false;
    recordsCut = false;
    stopped = false;
    if (!lineReader.hasMemory)
        return lines;
    check_if_binary_file();
    const char *mem = lineReader.pMem;
    const char *end = lineReader.pLast;
    const char *lineStart = lineReader.pCurrent;
    if (!mem || !lineStart || lineStart >= end)
        return lines;
    try {
        lines.reserve(size_t(quint64(end - lineStart) / 48 + 4));
    } catch (const std::bad_alloc &) {
        // The guess was too large; the records may still fit as they come.
    }
    const quint64 max = cutLength();

    // One record per line that fits; a longer line goes through the step that cuts pieces.
    // Records are indexed by int: a file with more lines keeps the records that fit, and says so.
    auto line = [&](const char *lineEnd) {
        if (recordsCut || stopped)
            return;
        if (lines.size() >= maxRecords) {
            recordsCut = true;
            return;
        }
        const quint64 n = quint64(lineEnd - lineStart);
        if (n <= max) {
            XLineInfo li;
            li.posMemory = quint64(lineStart - mem);
            li.length = quint32(n > 0 && lineEnd[-1] == '\r' ? n - 1 : n);
            li.lengthTotal = quint32(n + 1);
            li.lineNr = lineNrNext++;
            if (wrap) {
                li.subLine = qint32(subLineNext);
                subLineNext = 0;
            }
            li.flagLF = true;
            lines.push_back(li);
        } else {
            lineReader.pCurrent = lineStart;
            XLineInfo li;
            while (nextRecord(wrap, li, lineEnd)) {
                lines.push_back(li);
                if (li.flagLF)
                    break;
                // Pieces of 64 KiB: asked about once per MiB.
                if (stopCheck && (lines.size() & 15) == 0 && stopCheck()) {
                    stopped = true;
                    break;
                }
            }
        }
        lineStart = lineEnd + 1;
    };
    try {
        if (stopCheck) {
            // In steps of a MiB, so that a stop lands inside a large file.
            const char *q = lineStart;
            while (q < end && !stopped && !recordsCut) {
                const char *stepEnd = end - q > stopCheckStride ? q + stopCheckStride : end;
                forEachLineFeed(q, stepEnd, line);
                q = stepEnd;
                if (q < end && stopCheck())
                    stopped = true;
            }
        } else {
            forEachLineFeed(lineStart, end, line);
        }
        if (lineStart < end)
            line(end);
    } catch (const std::bad_alloc &) {
        recordsCut = true;
    }
    lineReader.pCurrent = end;
    if (recordsCut)
        Logger::logFormatted<ERROR>(
            "XLineReaderDA::createLineInfos, <<<$>>> has more lines than $ records can hold, "
            "the rest has none",
            file, quint64(lines.size()));
    return lines;
}

quint32 XLineReaderDA::create_internal_line_infos()
{
    arLines = createLineInfos(true);
    return quint32(arLines.size());
}

const XLineInfo &XLineReaderDA::lineInfoAt(uint index) const
{
    ensureLines();
    return index < arLines.size() ? arLines[index] : invalidRecord();
}

int XLineReaderDA::file_to_screen(uint index) const
{
    ensureLines();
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
    ensureLines();
    if (index >= arLines.size()) {
        Logger::logFormatted<ERROR>("XLineReaderDA::lineAt, index:$, allowed range:0-$", index,
                                    quint64(arLines.size()));
        return QString();
    }
    const XLineInfo &li = arLines[index];
    if (li.length == 0 || !checkRecord(li, "lineAt", false))
        return QString();
    return decodeRecord(li);
}

QString XLineReaderDA::lineAt(const XLineInfo &li) const
{
    if (li.length == 0 || !checkRecord(li, "lineAt", true))
        return QString();
    return decodeRecord(li);
}

QString XLineReaderDA::decodeRecord(const XLineInfo &li) const
{
    // A negative length would make the decoder read up to a NUL byte, past the record.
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
    ensureLines();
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
    ensureLines();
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

quint64 XLineReaderDA::countLines() const
{
    if (!linesPending)
        return arLines.size();
    // While every line fits, the records are the lines: count them without building them.
    const char *p = lineReader.pCurrent;
    const char *end = lineReader.pLast;
    if (!p || p >= end)
        return 0;
    if (!everyLineFits(p, end, cutLength(), stopCheck)) {
        ensureLines();
        return arLines.size();
    }
    // The records are the line feeds, plus a last line without one.
    return countLineFeeds(p, end) + (end[-1] == '\n' ? 0 : 1);
}

bool XLineReaderDA::recordsAreLines() const
{
    // Only records not built yet, which will begin at the first byte.
    const char *p = lineReader.pMem;
    const char *end = lineReader.pLast;
    if (!linesPending || lineReader.pCurrent != p)
        return false;
    // After a stop the records are built, which notice it at once.
    return !p || p >= end || everyLineFits(p, end, cutLength(), stopCheck);
}

quint64 XLineReaderDA::countAllBytes() const
{
    return flagFileMode && isOpen() ? lineReader.length() : 0;
}

QString XLineReaderDA::toString(bool details) const
{
    ensureLines();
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
    char *out = lineReader.lineBufferDue ? lineReader.lineBuffer() : nullptr;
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
    return buffered || (fileMapper && fileMapper->isMapped());
}

} // namespace orv
