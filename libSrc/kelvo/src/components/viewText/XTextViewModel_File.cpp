/*
 * Serves rows cut from a mapped file or from a string held as UTF-8. Opening maps the bytes,
 * cutRows splits them into pieces, and adoptRows installs bytes, reader and rows together, so that
 * they describe the same cut. A long line may span several rows that share one lineNr, and the
 * paragraph methods join these again. Position lookups search the rows by byte offset. References
 * and pointers to rows last only until the rows are replaced or closed.
 */
#include <orv/XTextViewModel.h>

#include "TextBytes_p.h"

#include <orv/Logger.h>
#include <orv/XLineReaderDA.h>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>

namespace orv::viewText {

namespace {

constexpr quint64 kOpenPiece = 0x10000;

std::atomic<quint64> &shownLimit()
{
    static std::atomic<quint64> limit {quint64(INT32_MAX)};
    return limit;
}

} // namespace

quint64 XTextViewModel_File::maxShownBytes()
{
    return shownLimit().load();
}

void XTextViewModel_File::setMaxShownBytes(quint64 bytes)
{
    // Clamps to 1..INT32_MAX: 0 becomes 1, and 3000000000 becomes 2147483647. The upper bound fits
    // the int casts used for byte counts. A change affects later calls to open, not bytes already
    // mapped.
    shownLimit().store(std::min<quint64>(std::max<quint64>(bytes, 1), quint64(INT32_MAX)));
}

XTextViewModel_File::XTextViewModel_File() = default;

XTextViewModel_File::~XTextViewModel_File() = default;

XTextViewModel_File *XTextViewModel_File::openFile(const QString &path)
{
    auto *model = new XTextViewModel_File();
    if (!model->open(path)) {
        Logger::logFormatted<ERROR>("onFileLoad, problems with '$'", path);
        delete model;
        return nullptr;
    }
    return model;
}

XTextViewModel_File *XTextViewModel_File::fromString(const QString &text)
{
    auto *model = new XTextViewModel_File();
    model->bytes = TextBytes::fromUtf8(text.toUtf8());
    // No reset signals are needed, as the model was just created here and nothing can be attached
    // to it yet.
    model->adoptRows(model->rowCutter(unsigned(kOpenPiece))());
    return model;
}

bool XTextViewModel_File::open(const QString &path)
{
    std::shared_ptr<TextBytes> mapped = TextBytes::mapFile(path, maxShownBytes());
    if (!mapped) {
        Logger::logFormatted<ERROR>("XTextViewModel_File::open, problems with '$'", path);
        return false;
    }
    // Mapping and cutting finish before the reset begins, so a failed mapping leaves the current
    // rows untouched and the reset only spans the swap.
    std::shared_ptr<RowCut> cut = cutRows(std::move(mapped), kOpenPiece);
    beginResetModel();
    adoptRows(std::move(cut));
    endResetModel();
    return true;
}

// The returned function captures the shared bytes and the size, not the model, so it can still run
// after closeFile or after the model is gone. Without bytes it returns an empty function, and
// calling that throws std::bad_function_call, so test it first.
std::function<std::shared_ptr<RowCut>()> XTextViewModel_File::rowCutter(unsigned int maxBytes) const
{
    std::shared_ptr<TextBytes> held = bytes;
    if (!held)
        return {};
    return [held, maxBytes] {
        return cutRows(held, maxBytes);
    };
}

// Swaps in a finished cut without sending model signals; open brackets the call for that reason. A
// null cut leaves the present state as it is. Rows and reader must change together, because row
// methods use the reader without a null check once a row is found.
void XTextViewModel_File::adoptRows(std::shared_ptr<RowCut> cut)
{
    if (!cut)
        return;
    bytes = cut->bytes;
    reader = std::move(cut->reader);
    lines = std::move(cut->lines);
    longest = cut->longest;
    wrappedUTF8Extended = cut->wrappedUTF8Extended;
    cutThread = cut->thread;
}

void XTextViewModel_File::closeFile()
{
    beginResetModel();
    // Assigning a new vector releases the storage, which clear() would keep.
    lines = std::vector<XLineInfo>();
    reader.reset();
    bytes.reset();
    longest = 0;
    wrappedUTF8Extended = false;
    endResetModel();
}

bool XTextViewModel_File::reset(unsigned int maxBytes)
{
    if (!isOpen()) {
        Logger::logFormatted<DEBUG>("XTextViewModel_File::reset_thumb, !reader.isOpen() ");
        return false;
    }
    adoptRows(rowCutter(maxBytes)());
    return true;
}

int XTextViewModel_File::rowCount(const QModelIndex &) const
{
    return int(lines.size());
}

QString XTextViewModel_File::stringAtRow(int row) const
{
    if (row < 0 || size_t(row) >= lines.size()) {
        Logger::logFormatted<ERROR>(
            "XTextViewModel_File::stringAtRow, row <0 || row >= reader.size()");
        return QString();
    }
    return reader->lineAt(lines[size_t(row)]);
}

unsigned int XTextViewModel_File::longestLine() const
{
    return unsigned(longest);
}

quint64 XTextViewModel_File::memSize() const
{
    return bytes ? bytes->length() : 0;
}

quint64 XTextViewModel_File::fileSize() const
{
    return bytes ? bytes->fileLength() : 0;
}

bool XTextViewModel_File::isWrappedUTF8Extended() const
{
    return wrappedUTF8Extended;
}

void XTextViewModel_File::textMemory(const char *&memory, quint64 &size, bool &ownText) const
{
    memory = bytes ? bytes->mem() : nullptr;
    size = bytes ? bytes->length() : 0;
    ownText = bytes && bytes->isOwnText();
}

XUTF8_Detector XTextViewModel_File::detect_UTF8(size_t byteCount)
{
    return reader ? reader->detect_UTF8(byteCount) : XUTF8_Detector();
}

int XTextViewModel_File::file_to_screen(unsigned int row) const
{
    if (row >= lines.size()) {
        Logger::logFormatted<ERROR>(
            "XLineReaderDA::file_to_screen, range problem, index >= arLines.size(), $ >=$", row,
            quint64(lines.size()));
        return -1;
    }
    // Pieces of one line share a lineNr and so give the same result: rows numbered 4, 5, 5, 6
    // yield 0, 1, 1, 2.
    return int(lines[row].lineNr - lines.front().lineNr);
}

int XTextViewModel_File::rowIndexAtPos(quint64 pos) const
{
    // Row ends rise with the rows, so the first row that reaches pos is the first that holds it
    // when it also starts at or before pos: the earlier of two pieces wins their boundary.
    auto it = std::lower_bound(lines.begin(), lines.end(), pos, [](const XLineInfo &li, quint64 p) {
        return li.posMemory + li.length < p;
    });
    // Positions in a gap between rows belong to none: with rows covering 0 to 5 and 7 to 9,
    // position 6 finds the second row, which starts too late, and gives -1.
    if (it == lines.end() || it->posMemory > pos)
        return -1;
    return int(it - lines.begin());
}

const XLineInfo &XTextViewModel_File::lineInfoFromRamPos(unsigned int pos)
{
    const int row = rowIndexAtPos(pos);
    return row < 0 ? invalidLineInfo() : lines[size_t(row)];
}

int XTextViewModel_File::logicalRow(unsigned int pos) const
{
    return rowIndexAtPos(pos);
}

const XLineInfo &XTextViewModel_File::lineInfoAt(unsigned int row)
{
    return row < lines.size() ? lines[row] : invalidLineInfoAt();
}

// Walks back to the line's first piece, then forward to its last. With line numbers 0, 1, 1, 1, 2,
// row 2 yields rows 1 to 3. The pointers refer into lines and dangle once it is replaced.
std::vector<const XLineInfo *> XTextViewModel_File::paragraphLineInfosAt(unsigned int row)
{
    std::vector<const XLineInfo *> out;
    if (row >= lines.size())
        return out;
    size_t first = row;
    while (first > 0 && lines[first - 1].lineNr == lines[row].lineNr)
        --first;
    for (size_t i = first; i < lines.size() && lines[i].lineNr <= lines[first].lineNr; ++i)
        out.push_back(&lines[i]);
    return out;
}

int XTextViewModel_File::bytesCount() const
{
    if (lines.empty())
        return -1;
    return int(lines.back().posMemory + lines.back().length);
}

QString XTextViewModel_File::midString(unsigned int start, unsigned int end)
{
    return reader ? reader->midString(start, end) : QString();
}

QString XTextViewModel_File::paragraphAtRow(int row, const XLineInfo &piece, int &rel)
{
    QString text;
    if (row < 0)
        return text;
    for (const XLineInfo *li : paragraphLineInfosAt(unsigned(row))) {
        // The piece is matched by address, so pass a reference to the stored row; a copy never
        // matches and rel stays unchanged. The text length before it is added to rel: after two
        // pieces of 100 characters, 5 becomes 205.
        if (li == &piece)
            rel += text.length();
        text += reader->lineAt(*li);
    }
    return text;
}

// Works like paragraphAtRow but keeps only pieces near the row, with reach counted in bytes on
// both sides. It sets first to the row where the returned text starts, or to row itself when that
// is out of range.
QString XTextViewModel_File::paragraphWindowAtRow(int row, const XLineInfo &piece, int &rel,
                                                  quint64 reach, int &first)
{
    QString text;
    first = row;
    if (row < 0 || size_t(row) >= lines.size())
        return text;
    const XLineInfo &at = lines[size_t(row)];
    // Stops at 0 because the unsigned subtraction would wrap. For a row at 250 with length 50 and
    // reach 100, the window is 150 to 400.
    const quint64 low = at.posMemory > reach ? at.posMemory - reach : 0;
    const quint64 high = at.posMemory + at.length + reach;
    size_t begin = size_t(row);
    while (begin > 0 && lines[begin - 1].lineNr == at.lineNr && lines[begin - 1].posMemory >= low)
        --begin;
    first = int(begin);
    for (size_t i = begin; i < lines.size() && lines[i].lineNr == at.lineNr; ++i) {
        const XLineInfo &li = lines[i];
        // Later pieces must end within the window, while the requested row is kept even with a
        // reach of 0.
        if (i > size_t(row) && li.posMemory + li.length > high)
            break;
        if (&li == &piece)
            rel += text.length();
        text += reader->lineAt(li);
    }
    return text;
}

int XTextViewModel_File::countRealLines() const
{
    // Line numbers count from 0 and wrapped pieces repeat them, so rows numbered 0, 1, 1, 1, 2
    // make 3 real lines.
    return lines.empty() ? 0 : int(lines.back().lineNr + 1);
}

} // namespace orv::viewText
