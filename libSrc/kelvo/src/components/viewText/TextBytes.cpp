/*
 * Provides the bytes a text model shows, from a mapped file or from UTF-8 text held in memory, and
 * cuts them into row records. Both factories fill data and size before the object is shared, and
 * cutRows then runs a line reader over it. The resulting RowCut carries the bytes, the reader and
 * the records together, so a worker can hand it to a model whole.
 */
#include "TextBytes_p.h"

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XByteArray.h>
#include <orv/XFileMapper.h>
#include <orv/XLineReaderDA.h>

#include <QThread>

#include <algorithm>
#include <climits>
#include <cstring>

namespace orv::viewText {

TextBytes::TextBytes() = default;

TextBytes::~TextBytes() = default;

std::shared_ptr<TextBytes> TextBytes::mapFile(const QString &path, quint64 maxShown)
{
    auto bytes = std::make_shared<TextBytes>();
    bytes->mapper = std::make_unique<XFileMapper>();
    bytes->mapper->setFileName(path);
    if (!bytes->mapper->mapReadOnly())
        return nullptr;
    const quint64 fileSize = bytes->mapper->length();
    // An empty file maps nothing and shows no rows.
    if (fileSize == 0)
        return bytes;
    const char *p = static_cast<const XFileMapper &>(*bytes->mapper).mem();
    if (!p)
        return nullptr;
    quint64 shown = fileSize;
    if (fileSize > maxShown) {
        // Looks backwards for the last line end so that no line is shown in part: with maxShown 10
        // and the last line feed at offset 7, shown becomes 8, the line feed included.
        const void *lf = memrchr(p, '\n', size_t(maxShown));
        shown = lf ? quint64(static_cast<const char *>(lf) - p) + 1 : maxShown;
        Logger::logFormatted<ERROR>(
            "XTextViewModel_File::open, '$' holds $ bytes, more than positions reach: shown are "
            "its first $ bytes",
            path, format1000(qint64(fileSize)), format1000(qint64(shown)));
    }
    bytes->data = p;
    bytes->size = shown;
    bytes->fileSize = fileSize;
    return bytes;
}

std::shared_ptr<TextBytes> TextBytes::fromUtf8(QByteArray text)
{
    auto bytes = std::make_shared<TextBytes>();
    bytes->text = std::move(text);
    bytes->data = bytes->text.constData();
    bytes->size = quint64(bytes->text.size());
    bytes->fileSize = bytes->size;
    bytes->ownText = true;
    return bytes;
}

XByteArray TextBytes::createByteArray() const
{
    if (!data || size > quint64(INT_MAX))
        return XByteArray();
    return XByteArray(data, int(size));
}

RowCut::RowCut() = default;

// Members go in reverse order of declaration, so the reader is destroyed before the share of the
// bytes it was built on.
RowCut::~RowCut() = default;

std::shared_ptr<RowCut> cutRows(std::shared_ptr<TextBytes> bytes, quint64 maxPiece)
{
    auto cut = std::make_shared<RowCut>();
    // Built before bytes is moved from; only the pointer moves, so the reference given to the
    // reader stays good.
    cut->reader = std::make_unique<XLineReaderDA>(*bytes, maxPiece, false);
    cut->bytes = std::move(bytes);
    cut->lines = cut->reader->createLineInfos(true);
    // The reader reserves for short lines; a file of long lines would keep twice its records.
    cut->lines.shrink_to_fit();
    for (const XLineInfo &li : cut->lines)
        cut->longest = std::max<quint64>(cut->longest, li.length);
    cut->wrappedUTF8Extended = cut->reader->isWrappedUTF8Extended();
    cut->thread = QThread::currentThread();
    return cut;
}

} // namespace orv::viewText
