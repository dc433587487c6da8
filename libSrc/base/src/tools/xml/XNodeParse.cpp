// Reading the XML dialect into node trees: the builder on top of the scanner, the entry points,
// INCLUDE and the merging of one node into another.

#include <orv/XNode.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/QtToString.h>
#include <orv/Replacer.h>
#include <orv/SaxParser.h>
#include <orv/XMemFile.h>

#include "XmlFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

namespace orv {

namespace {

const QString &memoryFile()
{
    static const QString s = QStringLiteral(":MEMORY");
    return s;
}

// Scans text held in memory with a private control; the caller owns what comes back.
XNode *parseMemory(const QString &text, const XmlNodeCreator *creator, bool &ok)
{
    // Declared before the parser, which keeps a pointer to it, so it outlives the parser.
    const XmlNodeCreator plain;
    OrvSaxParser parser(creator ? creator : &plain);
    parser.setBuffer(text);
    XNode_Parse_Control control;
    ok = parser.parse(control);
    XNode *root = parser.root();
    if (!ok) {
        // The parser does not free its tree, so whatever was built before the error is deleted
        // here.
        delete root;
        return nullptr;
    }
    if (root)
        root->setFile(memoryFile());
    return root;
}

} // namespace

OrvSaxParser::OrvSaxParser(const XmlNodeCreator *creator)
    : creator(creator)
{ }

OrvSaxParser::~OrvSaxParser() = default;

// Depth counts from 1, so text at depth 1 goes to stackNodes[0], the outermost open element.
void OrvSaxParser::inspectText(const QString &text, int depth)
{
    const int index = depth - 1;
    if (index < 0) {
        Logger::logFormatted<WARNING>("OrvSaxParser::inspectText, depth:$", index);
        return;
    }
    if (index >= stackNodes.size()) {
        Logger::logFormatted<WARNING>("OrvSaxParser::inspectText, depth:$ > stackNodes.size():$",
                                      index, stackNodes.size());
        return;
    }
    // The scanner has trimmed the raw text already; what entities spell out stays.
    stackNodes[index]->setText(text);
}

// Called for each opening element: closes what is no longer open, creates the node and links it
// below its parent. INCLUDE gets no node of its own.
bool OrvSaxParser::inspectTypeAttribs(const QString &type,
                                      const std::map<QString, QString> &attributes, int depth)
{
    // Keeps depth - 1 entries, the ancestors of the new element. With root, a, b open and an
    // element at depth 2, b and a are dropped and root becomes the parent. At depth 1 the stack
    // empties, but nCurrent keeps the last node popped, so a second outermost element is still
    // linked below the first.
    while (stackNodes.size() > depth - 1) {
        nCurrent = stackNodes.last();
        stackNodes.removeLast();
    }
    if (!stackNodes.isEmpty())
        nCurrent = stackNodes.last();

    if (type == QLatin1String("INCLUDE"))
        return include(attributes);

    XNode *node = creator->create(type);
    if (!node) {
        Logger::logFormatted<ERROR>("OrvSaxParser::inspectTypeAttribs, ((($))), no node for <$>",
                                    file, type);
        return false;
    }
    node->setType(type);
    stackNodes.append(node);
    // Only the first node carries the file name; include reads it back through root().
    if (!nRoot) {
        nRoot = node;
        node->setFile(file);
    }
    // Linked before the attributes are read, so a failure below leaves the node inside the tree
    // that the caller deletes.
    if (nCurrent)
        nCurrent->appendChild(node);
    nCurrent = node;

    for (const auto &kv : attributes) {
        if (kv.first.isEmpty()) {
            Logger::logFormatted<ERROR>(
                "OrvSaxParser::inspectTypeAttribs, ((($))), key == '' - problems", file);
            return false;
        }
        // An address from a file points nowhere in this process.
        if (kv.first == XNode::pointerKey())
            continue;
        node->setString(kv.first, replaceEnv(kv.second));
    }
    return true;
}

// Fails only when there is no enclosing element. A missing, circular or unreadable file is skipped
// with true, so the outer document is still read.
bool OrvSaxParser::include(const std::map<QString, QString> &attributes)
{
    if (!nCurrent) {
        Logger::logFormatted<ERROR>(
            "OrvSaxParser::inspectTypeAttribs, ((($))), <INCLUDE> has no enclosing element", file);
        return false;
    }
    const auto fileAttr = attributes.find(QStringLiteral("file"));
    const QString value = replaceEnv(fileAttr == attributes.end() ? QString() : fileAttr->second);
    // The path is resolved against the file of the tree being built. An included tree is linked
    // only after it has been read completely, so nested includes see their own file here.
    const QString path = xml::resolveIncludePath(nCurrent->root()->getFile(), value);
    if (!fileExists(path)) {
        Logger::logFormatted<DEBUG>("XNode::inspectTypeAttribs, file '$' does not exist", path);
        return true;
    }
    // If a includes b and b includes a, the second a is found in the chain and skipped, which
    // stops endless recursion.
    if (xml::IncludeChain::contains(path)) {
        Logger::logFormatted<WARNING>(
            "XNode::inspectTypeAttribs, file '$' includes itself, it is read only once", path);
        return true;
    }
    // Runs a separate parser without the caller's control, so the outer progress and start time
    // are not reset.
    XNode *included = XNode::parseFile(path, creator, nullptr);
    if (!included)
        return true;

    const auto rootAttr = attributes.find(QStringLiteral("includeRoot"));
    // The root is kept when the attribute is missing or is exactly "true", "1" or "True"; other
    // spellings, such as "TRUE", count as false.
    const bool withRoot = rootAttr == attributes.end() || rootAttr->second == QLatin1String("true")
        || rootAttr->second == QLatin1String("1") || rootAttr->second == QLatin1String("True");
    if (withRoot) {
        nCurrent->appendChild(included);
        return true;
    }
    // Every child comes over, also one whose type and name are already there.
    for (XNode *child : included->nodes)
        nCurrent->appendChild(child);
    // Emptied before the delete, or the destructor would free the children just handed over. The
    // attributes and text of the included root go with it.
    included->nodes.clear();
    delete included;
    return true;
}

// Returns a tree the caller owns, or nullptr on any failure or cancellation. Paths starting with a
// colon are read as Qt resources, others from disk.
XNode *XNode::parseFile(const QString &path, const XmlNodeCreator *creator,
                        XNode_Parse_Control *control)
{
    if (path.isEmpty()) {
        Logger::logFormatted<ERROR>("XNode::parseFile, s.length() == 0 !, no file ?");
        return nullptr;
    }
    // A local control stands in when none is passed, so the code below needs no null tests.
    XNode_Parse_Control own;
    XNode_Parse_Control &ctl = control ? *control : own;
    ctl.reset();
    ctl.atomicTimeStart = getMicroseconds();

    QString text;
    QString filePath = path;
    bool textRead = false;
    if (path.startsWith(QLatin1Char(':'))) {
        Logger::printToCout(xprintF("XNode_parse::parseFile, RESOURCE:'$'", path));
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) {
            Logger::logFormatted<ERROR>("XNode::parseFile, problems opening '$'", path);
            return nullptr;
        }
        QTextStream in(&resource);
        // Without this, Qt 5 would decode the stream with the locale's codec.
        in.setCodec("UTF-8");
        text = in.readAll();
        // Kept apart from the text itself, so an empty resource goes to the parser and not into
        // the disk branch.
        textRead = true;
    } else if (!((path.size() > 2 && path.at(1) == QLatin1Char(':'))
                 || path.startsWith(QLatin1Char('/')))) {
        // Relative paths are resolved against the current directory; those starting with a slash
        // or with a colon as second character, like C:/x, are taken as they are.
        filePath = QFileInfo(path).absoluteFilePath();
    }
    if (!textRead) {
        // A real file is read whatever its name holds; a "$" in a path that names nothing is a
        // template the caller left unresolved.
        const bool exists = fileExists(filePath);
        if (!exists && filePath.contains(QLatin1Char('$'))) {
            Logger::logFormatted<DEBUG>("XNode::parseFile, DOLLAR signes where not resolved!");
            return nullptr;
        }
        if (exists)
            text = XMemFile::fromFile(filePath);
        if (text.isEmpty()) {
            // Said as what the path names: a user looks for a missing file elsewhere than for an
            // empty one.
            const QFileInfo named(filePath);
            // The order matters: each test presumes that the ones before it did not apply, so a
            // missing file is not reported as empty.
            const char *what = !named.exists() ? "does not exist"
                : named.isDir()                ? "is a folder"
                : !exists                      ? "is no regular file"
                : named.size() == 0            ? "is empty"
                                               : "cannot be read";
            Logger::logFormatted<ERROR>("XNode::parseFile,  file '$' $", filePath,
                                        QString::fromLatin1(what));
            return nullptr;
        }
    }

    const XmlNodeCreator plain;
    OrvSaxParser parser(creator ? creator : &plain);
    parser.setBuffer(text);
    parser.setFile(filePath);
    bool ok = false;
    {
        // Registers the file for the duration of the parse only; the block ends before the result
        // is handled.
        const xml::IncludeChain reading(filePath);
        ok = parser.parse(ctl);
    }
    ctl.atomicTimeCurrent = getMicroseconds();
    XNode *root = parser.root();

    // A cancelled parse may still report success, so both are tested before a tree is handed out.
    if (ok && !ctl.atomicCancel) {
        ctl.atomicPercent = 100;
        // The same pointer that is returned, not a copy; only one of the two holders may delete
        // it.
        ctl.nodeResult = root;
        ctl.notifyListeners();
        return root;
    }
    if (ok) {
        Logger::logFormatted<WARNING>("XNode::parseFile, cancelled");
        if (root) {
            Logger::logFormatted<WARNING>(4, "XNode::parseFile, delete node, return nullptr");
            delete root;
        }
        return nullptr;
    }
    Logger::logFormatted<ERROR>("XNode::parseFile,2, cannot parse file '$'", filePath);
    // Set on failure too, so listeners see the run as finished.
    ctl.atomicPercent = 100;
    if (root) {
        Logger::logFormatted<DEBUG>("XNode::parseFile,3, delete nRoot ( partial parsed stuff )");
        delete root;
    }
    ctl.notifyListeners();
    return nullptr;
}

XNode *XNode::parseFile(const QFileInfo &file, const XmlNodeCreator *creator,
                        XNode_Parse_Control *control)
{
    if (!file.isFile()) {
        Logger::logFormatted<ERROR>("XNode::parseFile <<<$>>> not a file", qt::toString(file));
        return nullptr;
    }
    return parseFile(file.absoluteFilePath(), creator, control);
}

XNode *XNode::parseString(const QString &text, const XmlNodeCreator *creator)
{
    if (text.isEmpty()) {
        Logger::logFormatted<ERROR>("XNode::parseString, strXmlInMemory.length() == 0");
        return nullptr;
    }
    bool ok = false;
    XNode *root = parseMemory(text, creator, ok);
    if (!ok)
        Logger::logFormatted<ERROR>("XNode::parseString, cannot parse memory !");
    return root;
}

// Decodes the bytes as UTF-8 and parses them in memory; empty input is refused before the parser
// runs.
XNode *XNode::parseQByteArray(const QByteArray &bytes, const XmlNodeCreator *creator)
{
    if (bytes.isEmpty()) {
        Logger::logFormatted<ERROR>("XNode::parseQByteArray, ar.size() == 0");
        return nullptr;
    }
    bool ok = false;
    XNode *root = parseMemory(QString::fromUtf8(bytes), creator, ok);
    if (!ok)
        Logger::logFormatted<ERROR>("XNode::parseQByteArray, cannot parse memory !");
    return root;
}

// Loads a file into this existing node. Every check comes before the first change, so on false the
// node is as it was.
bool XNode::parseCustomType(const QString &path, const XmlNodeCreator &creator)
{
    Logger::logFormatted<TEST>("XNode::parseCustomType, i am a <$>", strType);
    std::unique_ptr<XNode> r(parseFile(path, &creator, nullptr));
    if (!r)
        return false;
    Logger::logFormatted<TEST>("XNode::parseCustomType, n is a <$>", r->strType);
    if (!isSameType(r.get())) {
        Logger::logFormatted<WARNING>("XNode::parseCustomType, different types");
        return false;
    }
    strFile = r->strFile;
    strText = r->strText;
    moveAttributes(this, r.get());
    // The attributes were replaced, but the loaded children are added behind any already present.
    // The emptied temporary root is then freed by the unique_ptr.
    moveChildren(this, r.get());
    return true;
}

// Replaces all attributes of dest and leaves src with none. Without the clear, src would receive
// the old ones in the swap; without the test for the same node, its attributes would be lost.
void XNode::moveAttributes(XNode *dest, XNode *src)
{
    if (!dest || !src || dest == src)
        return;
    dest->attributes.clear();
    dest->attributes.swap(src->attributes);
}

void XNode::moveChildren(XNode *dest, XNode *src)
{
    // Moving a node's children onto itself would grow the vector while the loop runs over it.
    if (!dest || !src || dest == src)
        return;
    // Every child comes over, also one whose type and name dest already holds: none is lost.
    for (XNode *child : src->nodes)
        dest->appendChild(child);
    // Ends the ownership of src, whose destructor would otherwise delete the children now in dest.
    src->nodes.clear();
}

} // namespace orv
