#pragma once

#include <orv/XEventListener.h>
#include <orv/XLineInfo.h>
#include <orv/XStringListModel.h>
#include <orv/XUTF8_Detector.h>
#include <orv/kelvo_export.h>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace orv {

class XLineReaderDA;

namespace viewText {

class TextBytes;
struct RowCut;

// The rows of the large-file text view: one row per piece of a line, described by its line info
// and decoded from UTF-8 only when asked for. Every position is a UTF-8 byte offset.
class ORV_KELVO_EXPORT XTextViewModel : public XStringListModel
{
    Q_OBJECT

public:
    XTextViewModel();
    ~XTextViewModel() override;

    virtual bool isFileModel() const = 0;
    // Cuts the rows anew at pieces of at most maxBytes; false when there is nothing to cut.
    virtual bool reset(unsigned int maxBytes) = 0;
    virtual XUTF8_Detector detect_UTF8(size_t byteCount) = 0;
    virtual int file_to_screen(unsigned int row) const = 0;
    // The first row that holds pos (both ends included); an invalid line info for none.
    virtual const XLineInfo &lineInfoFromRamPos(unsigned int pos);
    virtual const XLineInfo &lineInfoAt(unsigned int row);
    // The pieces of the real line of the row, in row order.
    virtual std::vector<const XLineInfo *> paragraphLineInfosAt(unsigned int row);
    virtual const std::vector<XLineInfo> &lineInfos() const = 0;
    virtual int bytesCount() const;
    virtual QString midString(unsigned int start, unsigned int end);
    virtual int logicalRow(unsigned int pos) const;
    // The whole real line of the row; rel moves from the piece to the line.
    virtual QString paragraphAtRow(int row, const XLineInfo &piece, int &rel);
    virtual int countRealLines() const;

    void begin_Reset_Model();
    void end_Reset_Model();
    // The text, at most limit bytes of a file.
    QString get_text(quint64 limit);
    // The bytes the row's text was decoded from: the piece's own where the model holds the text
    // (without a copy), else the UTF-8 form of the text (a generated row). Marks and the mouse map
    // between bytes and characters over these, as the row is decoded.
    QByteArray rowBytes(const XLineInfo &li, const QString &text) const;
    XByteColumns rowColumns(const XLineInfo &li, const QString &text) const;
    XByteColumns rowColumns(int row);

    XEventListener<std::function<void()>> listenerReset;

protected:
    // Where the text lies: the bytes of a file, or a text of the model's own (ownText).
    virtual void textMemory(const char *&memory, quint64 &size, bool &ownText) const;

    // The piece's bytes in the text the model holds; null without them.
    const char *pieceBytes(const XLineInfo &li) const;

    static const XLineInfo &invalidLineInfo();
    static const XLineInfo &invalidLineInfoAt();
};

// Rows from a mapped file or from a text held by the model. The rows are cut by a reader over the
// bytes; a cut can be made on any thread and is installed on the model's thread.
class ORV_KELVO_EXPORT XTextViewModel_File : public XTextViewModel
{
    Q_OBJECT

public:
    XTextViewModel_File();
    ~XTextViewModel_File() override;

    static XTextViewModel_File *openFile(const QString &path);
    static XTextViewModel_File *fromString(const QString &text);
    bool open(const QString &path);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QString stringAtRow(int row) const override;
    unsigned int longestLine() const override;
    quint64 memSize() const override;
    // The bytes of the file when it was opened: more than memSize() when the rows stop before
    // its end (see maxShownBytes).
    quint64 fileSize() const;
    bool isWrappedUTF8Extended() const override;

    bool isFileModel() const override { return true; }
    bool reset(unsigned int maxBytes) override;
    XUTF8_Detector detect_UTF8(size_t byteCount) override;
    int file_to_screen(unsigned int row) const override;
    const XLineInfo &lineInfoFromRamPos(unsigned int pos) override;
    const XLineInfo &lineInfoAt(unsigned int row) override;
    std::vector<const XLineInfo *> paragraphLineInfosAt(unsigned int row) override;
    const std::vector<XLineInfo> &lineInfos() const override { return lines; }
    int bytesCount() const override;
    QString midString(unsigned int start, unsigned int end) override;
    int logicalRow(unsigned int pos) const override;
    QString paragraphAtRow(int row, const XLineInfo &piece, int &rel) override;
    int countRealLines() const override;

    // The real line of the row as far as it lies within reach bytes before and after the row's
    // piece (whole pieces only); first becomes the index of the first piece taken and rel moves
    // from the piece into the text returned.
    QString paragraphWindowAtRow(int row, const XLineInfo &piece, int &rel, quint64 reach,
                                 int &first);
    // Whether the bytes are still there (a model whose file was closed has none).
    bool isOpen() const { return bool(bytes); }
    // Lets go of the file: no rows, no bytes.
    void closeFile();
    // The thread that cut the rows shown now.
    QThread *rowsCutOn() const { return cutThread; }

    // A cut of the rows at maxBytes, to run on any thread; empty when the model has no bytes.
    std::function<std::shared_ptr<RowCut>()> rowCutter(unsigned int maxBytes) const;
    // Installs a cut made by rowCutter (inside a model reset, as reset does).
    void adoptRows(std::shared_ptr<RowCut> cut);

    // Files longer than this are shown up to the last line end within it: byte offsets of marks
    // are int. A setting for tests.
    static quint64 maxShownBytes();
    static void setMaxShownBytes(quint64 bytes);

protected:
    void textMemory(const char *&memory, quint64 &size, bool &ownText) const override;

private:
    int rowIndexAtPos(quint64 pos) const;

    std::shared_ptr<TextBytes> bytes;
    std::unique_ptr<XLineReaderDA> reader;
    std::vector<XLineInfo> lines;
    quint64 longest = 0;
    bool wrappedUTF8Extended = false;
    QThread *cutThread = nullptr;
};

// Rows from strings the model holds; the text view shows an empty one once its file is closed.
class ORV_KELVO_EXPORT XTextViewModel_Generated : public XTextViewModel
{
    Q_OBJECT

public:
    XTextViewModel_Generated();
    ~XTextViewModel_Generated() override;

    void setArrayString(const std::vector<QString> &rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QString stringAtRow(int row) const override;
    unsigned int longestLine() const override;

    bool isFileModel() const override { return false; }
    bool reset(unsigned int maxBytes) override;
    XUTF8_Detector detect_UTF8(size_t byteCount) override;
    int file_to_screen(unsigned int row) const override;
    const std::vector<XLineInfo> &lineInfos() const override;
    int logicalRow(unsigned int pos) const override;

private:
    std::vector<QString> arString;
};

} // namespace viewText
} // namespace orv
