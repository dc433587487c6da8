#pragma once

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/base_export.h>

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QVector>

#include <functional>
#include <map>
#include <memory>

namespace orv {

class XNode;
class XmlNodeCreator;

// Progress, timing, cancel flag, result and listeners of one XML read. Another thread may read
// the progress and set the cancel flag while a worker scans.
struct ORV_BASE_EXPORT XNode_Parse_Control
{
    // Distance in scanned characters between two progress points.
    static const unsigned long BYTES_BETWEEN_TIME_CALLS;

    XAtomic<bool> atomicCancel;
    XAtomic<unsigned int> atomicPercent;
    XAtomic<unsigned long long> atomicTimeStart;
    XAtomic<unsigned long long> atomicTimeCurrent;
    XAtomic<unsigned long long> atomicBytesProceed;
    XAtomic<unsigned long long> atomicBytesTotal;
    XNode *nodeResult = nullptr;
    XEventListener<std::function<void(XNode_Parse_Control &)>> listener;

    XNode_Parse_Control();
    XNode_Parse_Control(XNode_Parse_Control &&other);
    XNode_Parse_Control &operator=(XNode_Parse_Control &&other);
    XNode_Parse_Control(const XNode_Parse_Control &) = delete;
    XNode_Parse_Control &operator=(const XNode_Parse_Control &) = delete;
    ~XNode_Parse_Control();

    void reset();
    bool isDone() const;
    bool isOK() const;
    unsigned long long time_consumption() const;
    QString toString() const;

    // Hands the listeners a notification on the GUI thread. A notification still queued when
    // this control is destroyed is dropped instead of reaching freed memory.
    void notifyListeners();

private:
    std::shared_ptr<XAtomic<XNode_Parse_Control *>> alive;
};

// A callback-driven scanner of the framework's XML dialect over a text held in memory.
// Nesting is told by the depth that comes with each element start; the walk is iterative.
class ORV_BASE_EXPORT AbstractSaxHelper
{
public:
    static const QChar XCHAR;

    virtual void inspectDefinition(const QString &text) = 0;
    virtual void inspectCommend(const QString &text, int depth) = 0;
    virtual void inspectText(const QString &text, int depth) = 0;
    virtual bool inspectTypeAttribs(const QString &type,
                                    const std::map<QString, QString> &attributes, int depth) = 0;

    void setBuffer(const QString &text);
    bool readFile(const QString &path);
    bool parse(XNode_Parse_Control &control);

protected:
    enum State { START = 0, AFTER_DEFINITION = 1, IN_START_TAG = 2, AFTER_END_TAG = 3 };

    AbstractSaxHelper();
    ~AbstractSaxHelper();
    AbstractSaxHelper(const AbstractSaxHelper &) = delete;
    AbstractSaxHelper &operator=(const AbstractSaxHelper &) = delete;

    bool parseTag(int depth, XNode_Parse_Control &control);
    bool readText(int depth);
    bool readCommend(int depth, XNode_Parse_Control &control);
    bool readDefinition();
    QChar nextChar(XNode_Parse_Control &control);
    QChar peekChar() const;
    QChar peekNextChar() const;
    bool isPeekStartComment(QChar) const;
    bool isPeekEndComment(QChar) const;
    int remainChars() const;
    void BOM_check();

    QString parseText;
    const QChar *parseBuffer = nullptr;
    unsigned long long parseLength = 0;
    long long parseCount = 0;
    const QChar *parsePos = nullptr;
    const QChar *parseEnd = nullptr;
    int parseState = START;

private:
    // The end of the text is told by position, so a U+FFFF in the text is an ordinary character.
    bool ended = false;
    // From here on no "?>" follows: later definition starts need not search again.
    const QChar *noDefinitionEndFrom = nullptr;
};

// The plain scanner with a file name: accepts every element and ignores the rest.
class ORV_BASE_EXPORT SaxParser : public AbstractSaxHelper
{
public:
    SaxParser();
    void inspectDefinition(const QString &text) override;
    void inspectCommend(const QString &text, int depth) override;
    void inspectText(const QString &text, int depth) override;
    bool inspectTypeAttribs(const QString &type, const std::map<QString, QString> &attributes,
                            int depth) override;
    virtual ~SaxParser();

    bool readFile(const QString &path);
    void setFile(const QString &path) { file = path; }
    const QString &getFile() const { return file; }
    void set_QByteArray(const QByteArray &bytes);

protected:
    QString file;
};

// Builds a node tree from the scanner's callbacks, making each node through a creator.
class ORV_BASE_EXPORT OrvSaxParser : public SaxParser
{
public:
    explicit OrvSaxParser(const XmlNodeCreator *creator);
    void inspectText(const QString &text, int depth) override;
    bool inspectTypeAttribs(const QString &type, const std::map<QString, QString> &attributes,
                            int depth) override;
    ~OrvSaxParser() override;

    XNode *root() const { return nRoot; }

private:
    bool include(const std::map<QString, QString> &attributes);

    XNode *nRoot = nullptr;
    XNode *nCurrent = nullptr;
    QVector<XNode *> stackNodes;
    const XmlNodeCreator *creator;
};

} // namespace orv
