// The writer of the framework's XML dialect: one element per line, 4 blanks per level up to a
// bound, attributes in key order, long attribute parts broken after 140 characters.

#include <orv/XNode.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XStringStream.h>

#include "XmlEscape.h"
#include "srcPosix/OsLayer.h"
#include "tools/io/AtomicSave_p.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace orv {

namespace {

// Characters of keys and values on one line before the writer breaks it.
constexpr int breakAfterChars = 140;

// Indentation stops growing past this many blanks (32 levels): without a bound the text of a
// deep tree grows with the square of its depth.
constexpr int maxIndentBlanks = 128;

// A negative count writes nothing and a count above 136 writes 136. The 8 blanks beyond the
// indentation bound are for the continuation lines of writeAttributes.
void writeBlanks(XStringStream &s, int count)
{
    static const QString blanks(maxIndentBlanks + 8, QLatin1Char(' '));
    s << blanks.left(std::clamp(count, 0, int(blanks.size())));
}

// Puts one blank before the first pair and one after every pair, which gives for example <Row
// a="1" b="2" />. Relies on hasWrittenAttributes having found at least one pair; otherwise a stray
// blank would be left in the tag.
void writeAttributes(XStringStream &s, const XNode &node, int indent)
{
    // A caller's pointer means nothing in another process, so it never reaches a file.
    std::vector<const std::pair<const QString, QString> *> written;
    for (const auto &kv : node.getAttributes()) {
        if (kv.first != XNode::pointerKey())
            written.push_back(&kv);
    }
    s << ' ';
    int count = 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const QString &key = written[i]->first;
        const QString &value = written[i]->second;
        s << key << "=\"" << xml::escapeValue(value) << "\" ";
        count += key.size() + value.size();
        // The count covers raw keys and values, without quotes or escapes. With pairs of 60
        // characters it is 180 after the third, so the fourth starts a new line and the count
        // restarts at 0. After the last pair there is no break, which keeps the end of the tag on
        // its line.
        if (count > breakAfterChars && i + 1 < written.size()) {
            s << '\n';
            writeBlanks(s, indent + 8);
            count = 0;
        }
    }
}

// Has to leave out the same key as writeAttributes, so that a node holding nothing but a stored
// pointer is written like one without attributes.
bool hasWrittenAttributes(const XNode &node)
{
    const auto &attrs = node.getAttributes();
    return !attrs.empty() && !(attrs.size() == 1 && attrs.begin()->first == XNode::pointerKey());
}

// Writes the start of an element; for a leaf also its end. Returns whether children follow.
bool writeOpen(XStringStream &s, const XNode &node, int indent)
{
    writeBlanks(s, indent);
    s << '<' << node.getType();
    const bool attrs = hasWrittenAttributes(node);
    if (attrs)
        writeAttributes(s, node, indent);
    // A leaf is finished here in one of three forms: <Row>text</Row>, <Row/>, or <Row></Row>. The
    // last needs atomicWriteFullEmptyTags and a node with neither text nor written attributes.
    if (!node.hasChildren()) {
        if (node.hasText())
            s << '>' << xml::escapeText(node.getText()) << "</" << node.getType() << ">\n";
        else if (attrs || !XNode::atomicWriteFullEmptyTags)
            s << "/>\n";
        else
            s << "></" << node.getType() << ">\n";
        return false;
    }
    s << ">\n";
    // Text beside children goes out with no line break or indentation added, so the blanks of the
    // first child follow right after its last character.
    if (node.hasText())
        s << xml::escapeText(node.getText());
    return true;
}

// The comment is inserted as given, without escaping, so it must not contain "--", which XML
// forbids inside comments. The conversion to UTF-8 matches the encoding named in the first line.
QByteArray documentBytes(const XNode &node, const QString &comment)
{
    XStringStream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    if (!comment.isEmpty())
        s << "<!--\n" << comment << "\n-->\n\n";
    XNode::appendToStream(s, node, 0);
    return s.toString().toUtf8();
}

} // namespace

// Walks the tree with its own stack of frames instead of recursion, so depth is not limited by the
// call stack. A frame remembers which child comes next; once none is left, its end tag is written
// and the frame dropped.
void XNode::appendToStream(XStringStream &s, const XNode &node, int indent)
{
    struct Frame
    {
        const XNode *node;
        int indent;
        std::size_t next;
    };
    // A leaf has been written whole, end included, so there is no frame to open.
    if (!writeOpen(s, node, indent))
        return;
    std::vector<Frame> frames {{&node, indent, 0}};
    while (!frames.empty()) {
        Frame &f = frames.back();
        if (f.next >= f.node->nodes.size()) {
            writeBlanks(s, f.indent);
            s << "</" << f.node->strType << ">\n";
            frames.pop_back();
            continue;
        }
        // The index moves on before the push below, because push_back may reallocate the frames
        // and leave f dangling; f must not be used after it.
        const XNode *child = f.node->nodes[f.next++];
        // From 0 the levels go 4, 8 and so on up to 128 and then stay there. A start indent above
        // the bound is kept rather than reduced: from 200 it is max(200, min(204, 128)) = 200.
        const int childIndent = std::max(f.indent, std::min(f.indent + 4, maxIndentBlanks));
        if (writeOpen(s, *child, childIndent))
            frames.push_back({child, childIndent, 0});
    }
}

// Gives the bare element without the XML declaration that saveNodeToXml writes; the second
// parameter is ignored.
QString XNode::saveNodeToString(const XNode &node, const QString &)
{
    XStringStream s;
    appendToStream(s, node, 0);
    return s.toString();
}

// Appends to bytes, so what the caller already holds there is kept.
void XNode::saveNodeToQByteArray(const XNode &node, QByteArray &bytes)
{
    bytes.append(saveNodeToString(node, QString()).toUtf8());
}

QString XNode::allAsString(unsigned int indent) const
{
    XStringStream s;
    appendToStream(s, *this, static_cast<int>(indent));
    return s.toString();
}

bool XNode::saveNodeToXml(const QString &path, const QString &comment) const
{
    if (atomicFlagDebug)
        Logger::logFormatted<DEBUG>("XNode::saveNodeToXml, path '$'", path);
    // Cleared first, so that an error left by some earlier call is not reported as the reason for
    // this failure.
    errno = 0;
    if (!mkDirPath(path, false)) {
        // The system's reason where the making of a folder left one ("Read-only file system").
        const int err = errno;
        // errno was copied before this call, since logging may change it.
        Logger::logFormatted<ERROR>("XNode::saveNodeToXml, cannot mkDirPath path for file '$'",
                                    path);
        detail::setLastSaveError(err != 0 ? os::errnoText(err)
                                          : QStringLiteral("its folder cannot be made"));
        return false;
    }
    // The whole document is built in memory before the target is touched.
    const QByteArray bytes = documentBytes(*this, comment);
    const detail::SaveOutcome outcome =
        detail::saveAtomically(QFileInfo(path).absoluteFilePath(), bytes.constData(), bytes.size());
    if (outcome.step == detail::SaveOutcome::NotOpened) {
        Logger::logFormatted<ERROR>("XNode::saveNodeToXml, cannot write file '$'", path);
        return false;
    }
    if (!outcome.saved()) {
        Logger::logFormatted<ERROR>("XNode::saveNodeToXml, cannot write file '$', $", path,
                                    outcome.errorText);
        return false;
    }
    return true;
}

bool XNode::saveNodeToXml(const QFileInfo &file, const QString &comment) const
{
    return saveNodeToXml(file.absoluteFilePath(), comment);
}

// The folder comes from the file name kept at the root, so every node of a tree gives the same
// answer. A relative file name is resolved against the current working directory.
QDir XNode::getDir() const
{
    return QFileInfo(root()->strFile).absoluteDir();
}

bool XNode::isResourceFile() const
{
    return root()->strFile == QLatin1String(":RESOURCE");
}

// Stored at the root even when called on a child: the file name belongs to the whole tree.
void XNode::setFile(const QString &file)
{
    root()->strFile = file;
}

QString XNode::absolutePath(const QString &path) const
{
    if (QFileInfo(path).isAbsolute())
        return path;
    return getDir().absoluteFilePath(path);
}

// For a tree in /a/b, /a/b/img/x.png becomes "img/x.png", while /a/c/x.png would become
// "../c/x.png" and is therefore returned as an absolute path. The test looks for ".." anywhere, so
// a file name like "x..y.png" also stays absolute.
QString XNode::buildResourcePath(const QString &path) const
{
    const QString relative = getDir().relativeFilePath(path);
    if (relative.contains(QLatin1String("..")))
        return absolutePath(path);
    return relative;
}

QString XNode::pathResource(const QString &key, const QString &defaultValue) const
{
    const QString value = getString(key, QString());
    if (value.isEmpty())
        return defaultValue;
    const QString path = getDir().absoluteFilePath(value);
    // The path of a missing file is still returned when there is no default to fall back on.
    if (fileExists(path) || defaultValue.isEmpty())
        return path;
    return defaultValue;
}

// Without force, a path that leads out of the tree's folder is not stored and the old value of the
// key stays.
void XNode::setPathResource(const QString &key, const QString &path, bool force)
{
    const QString relative = getDir().relativeFilePath(path);
    if (force || !relative.contains(QLatin1String("..")))
        setString(key, relative);
}

int XNode::childNumber() const
{
    // A node without a parent gets 0, the same number as a first child.
    const int i = indexOfParent();
    return i < 0 ? 0 : i;
}

QString XNode::createUniqueName(const QString &baseName) const
{
    Logger::logFormatted<DEBUG>("XNode::createUniqueName, strBaseName:'$'", baseName);
    QString candidate = baseName;
    // Tries baseName itself first, then numbered successors. The bound ends the search after a
    // million taken names, and the name returned then has not been tested.
    for (int i = 0; i < 1000000; ++i) {
        if (!hasChildWithName(candidate))
            return candidate;
        candidate = createNextNumberString(candidate);
    }
    return candidate;
}

} // namespace orv
