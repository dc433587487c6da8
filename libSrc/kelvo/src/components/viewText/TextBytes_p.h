#pragma once

#include <orv/AbstractMemory.h>
#include <orv/XLineInfo.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QThread;

namespace orv {

class XFileMapper;
class XLineReaderDA;

namespace viewText {

// The bytes a file model shows: a read-only mapping of a file, or UTF-8 text of the model's own.
// Shared between a model and the workers that cut its rows, so a cut never outlives them.
class TextBytes : public AbstractMemory
{
public:
    TextBytes();
    ~TextBytes() override;
    TextBytes(const TextBytes &) = delete;
    TextBytes &operator=(const TextBytes &) = delete;

    // Null when the file cannot be opened or mapped. A file longer than maxShown bytes is shown
    // up to its last line end within them (or cut at maxShown when there is none).
    static std::shared_ptr<TextBytes> mapFile(const QString &path, quint64 maxShown);
    static std::shared_ptr<TextBytes> fromUtf8(QByteArray text);

    const char *mem() const override { return data; }
    char *mem() override { return const_cast<char *>(data); }
    unsigned long long length() const override { return size; }
    XByteArray createByteArray() const override;

    bool isOwnText() const { return ownText; }
    // The bytes of the file when it was mapped: more than length() when only its start is shown.
    quint64 fileLength() const { return fileSize; }

private:
    std::unique_ptr<XFileMapper> mapper;
    QByteArray text;
    const char *data = nullptr;
    quint64 size = 0;
    quint64 fileSize = 0;
    bool ownText = false;
};

// Rows cut from the bytes with one maximum piece length, ready to be installed in a model.
struct RowCut
{
    RowCut();
    ~RowCut();

    std::shared_ptr<TextBytes> bytes;
    std::unique_ptr<XLineReaderDA> reader;
    std::vector<XLineInfo> lines;
    quint64 longest = 0;
    bool wrappedUTF8Extended = false;
    QThread *thread = nullptr;
};

// Cuts the rows on the calling thread; the records take no more room than they need.
std::shared_ptr<RowCut> cutRows(std::shared_ptr<TextBytes> bytes, quint64 maxPiece);

} // namespace viewText
} // namespace orv
