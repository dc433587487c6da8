/*
 * Gives a text model default answers for models that have no byte positions, and adds a model
 * whose rows are plain strings. Byte access hangs on textMemory: pieceBytes turns the memory it
 * reports into a pointer to one row, and rowBytes and rowColumns use that pointer or fall back to
 * encoding the row's text as UTF-8. With the default textMemory there is no memory, so the
 * fallback is always taken. A finished model reset is passed on to listenerReset.
 */
#include <orv/XTextViewModel.h>

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XStringStream.h>

#include <climits>

namespace orv::viewText {

XTextViewModel::XTextViewModel()
{
    connect(this, &QAbstractItemModel::modelReset, this, [this] { listenerReset.fire(); });
}

XTextViewModel::~XTextViewModel() = default;

const XLineInfo &XTextViewModel::invalidLineInfo()
{
    static const XLineInfo invalid;
    return invalid;
}

// Holds a different object from invalidLineInfo, so the two results have different addresses. Both
// live until the program ends, so the references stay valid.
const XLineInfo &XTextViewModel::invalidLineInfoAt()
{
    static const XLineInfo invalid;
    return invalid;
}

const XLineInfo &XTextViewModel::lineInfoFromRamPos(unsigned int)
{
    return invalidLineInfo();
}

const XLineInfo &XTextViewModel::lineInfoAt(unsigned int)
{
    return invalidLineInfoAt();
}

std::vector<const XLineInfo *> XTextViewModel::paragraphLineInfosAt(unsigned int)
{
    return {};
}

int XTextViewModel::bytesCount() const
{
    return -1;
}

QString XTextViewModel::midString(unsigned int, unsigned int)
{
    return QString();
}

int XTextViewModel::logicalRow(unsigned int) const
{
    return -1;
}

QString XTextViewModel::paragraphAtRow(int, const XLineInfo &, int &)
{
    return QString();
}

int XTextViewModel::countRealLines() const
{
    return 0;
}

// Must be paired with end_Reset_Model. The modelReset signal, and with it listenerReset, comes
// only from the closing call, when the new rows should be in place.
void XTextViewModel::begin_Reset_Model()
{
    beginResetModel();
}

void XTextViewModel::end_Reset_Model()
{
    endResetModel();
}

void XTextViewModel::textMemory(const char *&memory, quint64 &size, bool &ownText) const
{
    memory = nullptr;
    size = 0;
    ownText = false;
}

QString XTextViewModel::get_text(quint64 limit)
{
    const char *memory = nullptr;
    quint64 size = 0;
    bool ownText = false;
    textMemory(memory, size, ownText);
    // Own text is tested first, so it is returned without the limit or the null check below; only
    // the INT_MAX cap applies.
    if (ownText)
        return QString::fromUtf8(memory, int(qMin<quint64>(size, quint64(INT_MAX))));
    if (!memory) {
        Logger::logFormatted<ERROR>(
            "XTextViewModel::get_text, pMem == nullptr, sz:$, return empty string !",
            format1000(qint64(size)));
        return QString();
    }
    // The cut counts bytes, not characters: 5000 bytes with a limit of 1000 decode the first 1000,
    // and the cut may fall inside a multi-byte character.
    if (size > limit) {
        Logger::logFormatted<ERROR>("XTextViewModel::get_text, sz > sizeLimit, set limit to:$",
                                    limit);
        size = limit;
    }
    Logger::logFormatted<DEBUG>("XTextViewModel::get_text, sz:$", size);
    return QString::fromUtf8(memory, int(qMin<quint64>(size, quint64(INT_MAX))));
}

const char *XTextViewModel::pieceBytes(const XLineInfo &li) const
{
    const char *memory = nullptr;
    quint64 size = 0;
    bool ownText = false;
    textMemory(memory, size, ownText);
    // The row must end inside the memory: with size 100, position 90 and length 10 pass, while
    // length 11 gives null and sends callers to the text fallback.
    return memory && li.isValid() && li.posMemory + li.length <= size ? memory + li.posMemory
                                                                      : nullptr;
}

QByteArray XTextViewModel::rowBytes(const XLineInfo &li, const QString &text) const
{
    // fromRawData doesn't copy, so this array is usable only while the model's memory stays in
    // place. The fallback array owns its bytes.
    if (const char *piece = pieceBytes(li))
        return QByteArray::fromRawData(piece, int(li.length));
    return text.toUtf8();
}

XByteColumns XTextViewModel::rowColumns(const XLineInfo &li, const QString &text) const
{
    return XByteColumns(rowBytes(li, text));
}

XByteColumns XTextViewModel::rowColumns(int row)
{
    const XLineInfo &li = lineInfoAt(unsigned(row));
    // The row's string is built only when its bytes can't be reached directly.
    if (const char *piece = pieceBytes(li))
        return XByteColumns(piece, int(li.length));
    return XByteColumns(stringAtRow(row).toUtf8());
}

XTextViewModel_Generated::XTextViewModel_Generated() = default;

XTextViewModel_Generated::~XTextViewModel_Generated() = default;

void XTextViewModel_Generated::setArrayString(const std::vector<QString> &rows)
{
    if (&rows != &arString)
        arString = rows;
}

int XTextViewModel_Generated::rowCount(const QModelIndex &) const
{
    return int(arString.size());
}

QString XTextViewModel_Generated::stringAtRow(int row) const
{
    if (row < 0 || size_t(row) >= arString.size())
        return xprintF("GENERATED TEXT, row:$", row);
    return arString[size_t(row)];
}

unsigned int XTextViewModel_Generated::longestLine() const
{
    int longest = 0;
    for (const QString &s : arString)
        longest = qMax(longest, s.length());
    return unsigned(longest);
}

bool XTextViewModel_Generated::reset(unsigned int)
{
    return true;
}

XUTF8_Detector XTextViewModel_Generated::detect_UTF8(size_t)
{
    return XUTF8_Detector();
}

int XTextViewModel_Generated::file_to_screen(unsigned int) const
{
    return -1;
}

const std::vector<XLineInfo> &XTextViewModel_Generated::lineInfos() const
{
    static const std::vector<XLineInfo> none;
    return none;
}

// Treats the rows as joined with no separator bytes and sums their lengths. Both ends of a row
// count as inside, so the earlier row wins a boundary: with rows of 2 and 3 bytes, position 2
// gives row 0, 3 gives row 1, and 6 gives -1.
int XTextViewModel_Generated::logicalRow(unsigned int pos) const
{
    Logger::logFormatted<DEBUG>("XTextViewModel_Generated::logicalRow, bytePos:$", pos);
    qint64 offset = 0;
    for (size_t i = 0; i < arString.size(); ++i) {
        const int len = XLineInfo::countBytes(arString[i]);
        Logger::logFormatted<DEBUG>("<<<$>>>, offSet:$, len:$", arString[i], offset, len);
        if (offset <= qint64(pos) && qint64(pos) <= offset + len)
            return int(i);
        offset += len;
    }
    return -1;
}

} // namespace orv::viewText
