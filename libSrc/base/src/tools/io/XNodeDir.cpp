/*
 * Reads folders into a tree of directory and file nodes, then searches, flattens or prints that
 * tree. A scan creates the root node, keeps the folders still to be read on a stack and fills one
 * node at a time, which yields the subfolders to read next. Nodes come from a replaceable creator,
 * so a program can supply its own node classes. Folder, collapsed, read and hover marks are bits
 * of a state word, while path and size are stored as string attributes. The caller owns the root
 * that a scan returns. Scanning, searching and flattening use explicit stacks, so their call depth
 * does not grow with the tree.
 */
#include <orv/XNodeDir.h>

#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Platform.h>
#include <orv/StringTools.h>
#include <orv/XStringStream.h>

#include "srcPosix/DirNames.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <typeinfo>
#include <utility>

namespace orv {

namespace {

// Built on first use, so a static object of another source file can set a path before the statics
// here are initialised.
const QString &keyPath()
{
    static const QString key = QStringLiteral("path");
    return key;
}

const QString &keySize()
{
    static const QString key = QStringLiteral("size");
    return key;
}

// No state, so it is ready before any static constructor of a program asks for it.
XDirFileCreator libraryCreator;

// An explicit creator wins, then the program-wide creatorDirFile, and the library's own creator
// steps in when that pointer has been set to null.
XDirFileCreator &creatorOr(XDirFileCreator *creator)
{
    if (creator)
        return *creator;
    return XNodeDir::creatorDirFile ? *XNodeDir::creatorDirFile : libraryCreator;
}

// One folder waiting to be listed into its node.
struct Pending
{
    // Not owned: the node already belongs to the tree being built, or is its root.
    XNodeDir *node;
    QString folder;
    // Levels left to list. 0 leaves the node unread, 1 lists this folder but none below it, and a
    // negative value also stops after this folder.
    int depth;
    // Set when the entry is a symbolic link. The root counts as no link, so it is listed in any
    // case.
    bool viaLink;
};

// Shared by the listOne calls of one scan. Creator and extensions are held by reference and must
// outlive it. The folder count starts at 1 because the root is counted too.
struct Scan
{
    XDirFileCreator &creator;
    const QSet<QString> &extensions;
    bool withFiles;
    unsigned long dirs = 1;
    unsigned long files = 0;
    // Canonical paths of the folders listed so far; a link to one of them is not followed.
    QSet<QString> listed;
};

// The type in front lets nodes of different classes share a name. A slash cannot occur in a file
// name, so it separates the two parts clearly.
QString nameKey(const XNode *node)
{
    return node->getType() + QLatin1Char('/') + node->getName();
}

// Nodes without a name are let through without an entry in the set, so there may be many of them
// under one parent.
bool takeName(QSet<QString> &names, const XNode *node)
{
    if (!node->hasName())
        return true;
    const QString key = nameKey(node);
    if (names.contains(key)) {
        Logger::logFormatted<ERROR>("XNode::addNode, nodes name must be unique, name is '$'",
                                    node->getName());
        return false;
    }
    names.insert(key);
    return true;
}

// The new node, or null (and the node deleted) when the creator made none or the name is taken.
template<typename Node>
Node *admitted(Node *node, QSet<QString> &names)
{
    if (node && !takeName(names, node)) {
        delete node;
        return nullptr;
    }
    return node;
}

// Lists the folder of one pending entry into its node; returns the subfolders to list next.
std::vector<Pending> listOne(const Pending &p, Scan &scan)
{
    std::vector<Pending> next;
    // Leaves before the read mark is set, so a folder at the depth limit is shown as unread and
    // can be filled later by scanDirSpecial.
    if (p.depth == 0)
        return next;
    const QString canonical = QFileInfo(p.folder).canonicalFilePath();
    // Only links are tested. A link back to a parent folder finds that folder in the set and ends
    // there, which breaks the cycle, while a real folder is listed even if a link has led to it
    // earlier.
    if (p.viaLink && scan.listed.contains(canonical)) {
        Logger::logFormatted<WARNING>(
            "XDir::scanDir, link to a folder listed before, not followed <<<$>>>", p.folder);
        return next;
    }
    // Marked before the attempt to read, so a folder that cannot be read also counts as read, with
    // no children.
    p.node->setDirRead(true);
    scan.listed.insert(canonical);

    QStringList undecodable;
    QString error;
    // A failure ends this folder only; the scan goes on with the others on the stack.
    if (!os::undecodableNames(p.folder, undecodable, error)) {
        Logger::logFormatted<WARNING>("XDir::scanDir, cannot read folder <<<$>>>, $", p.folder,
                                      error);
        return next;
    }
    for (const QString &name : undecodable)
        Logger::logFormatted<WARNING>(
            "XDir::scanDir, name is not valid UTF-8, skipped '$' in <<<$>>>", name, p.folder);

    // Hidden entries are asked for only together with files, so a scan for folders alone leaves
    // out hidden folders.
    const QDir::Filters filters = scan.withFiles
        ? QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot
        : QDir::Dirs | QDir::NoDotAndDotDot;
    const QFileInfoList entries =
        QDir(p.folder).entryInfoList(filters, QDir::Name | QDir::IgnoreCase | QDir::DirsFirst);

    // Children gather here and move over at once: appending one by one compares every name
    // with all before it, which a folder of many thousand files cannot afford.
    XNode staging;
    QSet<QString> names;
    for (const QFileInfo &entry : entries) {
        // isDir follows links, so a link to a folder arrives here as a folder and is queued as a
        // link below.
        if (entry.isDir()) {
            XNodeDir *child = admitted(scan.creator.createNodeDir(entry.fileName()), names);
            // A creator may return null to leave an entry out. Such a folder is neither counted
            // nor descended into.
            if (!child)
                continue;
            ++scan.dirs;
            child->setPath(entry.absoluteFilePath());
            staging.children().push_back(child);
            // With depth 1 the children are queued with depth 0 and listOne returns at once for
            // them.
            if (p.depth > 0)
                next.push_back({child, entry.absoluteFilePath(), p.depth - 1, entry.isSymLink()});
        } else {
            // An empty set lets all files through. The test comes before the node is created, so a
            // file that is filtered out costs no node and is not counted.
            if (!scan.extensions.isEmpty()
                && !scan.extensions.contains(getFileExtension(entry.fileName(), true)))
                continue;
            XNodeFile *child = admitted(scan.creator.createNodeFile(entry.fileName()), names);
            if (!child)
                continue;
            ++scan.files;
            child->setPath(entry.absoluteFilePath());
            // Stored under the key that getSize and toString of the file node read back.
            child->setULong(keySize(), static_cast<unsigned long long>(entry.size()));
            staging.children().push_back(child);
        }
    }
    // The children must move to their real parent before staging goes out of scope.
    XNode::moveChildren(p.node, &staging);
    return next;
}

// Depth first like a recursive listing, but on a stack of its own: deep trees cannot overflow.
void listTree(XNodeDir *root, const QString &folder, int depth, Scan &scan)
{
    std::vector<Pending> pending {{root, folder, depth, false}};
    while (!pending.empty()) {
        const Pending p = std::move(pending.back());
        pending.pop_back();
        std::vector<Pending> next = listOne(p, scan);
        // Pushed in reverse so that the first subfolder lies on top. For A, B, C the stack
        // receives C, B, A, and A is listed with everything below it before B.
        for (auto it = next.rbegin(); it != next.rend(); ++it)
            pending.push_back(std::move(*it));
    }
}

XNodeDir *scanWith(const QString &path, XDirFileCreator &creator, int depth, bool withFiles,
                   const QSet<QString> &extensions, unsigned long &dirs, unsigned long &files)
{
    QString trimmed = path;
    // "/tmp/" becomes "/tmp", so that the root gets the name "tmp". A lone "/" is kept.
    if (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    XNodeDir *root = creator.createNodeDir(getPureFilename(trimmed));
    // A creator may refuse a child, but a scan cannot do without its root.
    if (!root)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nDir == NULL"));
    root->setPath(trimmed);
    Scan scan {creator, extensions, withFiles, 1, 0, {}};
    listTree(root, trimmed, depth, scan);
    dirs = scan.dirs;
    files = scan.files;
    return root;
}

const AbstractFile *asFile(const XNode *node)
{
    return dynamic_cast<const AbstractFile *>(node);
}

} // namespace

// ---- AbstractFile

AbstractFile::~AbstractFile() = default;

bool AbstractFile::isDir() const
{
    return stateWord.isFlag(DIR);
}

bool AbstractFile::isCollapsed() const
{
    return stateWord.isFlag(COLLAPSED);
}

// The recursive form changes folders only. Each is called with recursive off, so an override in a
// derived class still runs once per folder and does not start a walk of its own.
void AbstractFile::setCollapsed(bool collapsed, bool recursive)
{
    stateWord.setFlag(COLLAPSED, collapsed);
    if (!recursive)
        return;
    // Every folder below, each through its own setCollapsed, without recursion.
    std::vector<XNode *> pending(children().rbegin(), children().rend());
    while (!pending.empty()) {
        XNode *node = pending.back();
        pending.pop_back();
        auto *file = dynamic_cast<AbstractFile *>(node);
        // Files and nodes of other kinds are passed over together with anything below them.
        if (!file || !file->isDir())
            continue;
        file->setCollapsed(collapsed, false);
        pending.insert(pending.end(), file->children().rbegin(), file->children().rend());
    }
}

bool AbstractFile::isDirRead() const
{
    return stateWord.isFlag(DIR_READ);
}

void AbstractFile::setDirRead(bool read)
{
    stateWord.setFlag(DIR_READ, read);
}

bool AbstractFile::isMouseHoover() const
{
    return stateWord.isFlag(MOUSE_HOOVER);
}

void AbstractFile::setMouseHoover(bool hoover)
{
    stateWord.setFlag(MOUSE_HOOVER, hoover);
}

void AbstractFile::setPath(const QString &path)
{
    setString(keyPath(), path);
}

// An empty rel returns the node's own path. Paths starting with ":/" name Qt resources and must
// stay unchanged, since they do not exist in the file system. Other relative paths are joined to
// getDirPath of the node's own path, so "b.txt" is looked for there and not directly in the
// working directory.
QString AbstractFile::path(const QString &rel) const
{
    const QString own = getString(keyPath(), QString());
    if (rel.isEmpty())
        return own;
    if (rel.startsWith(QLatin1String(":/")))
        return rel;
    if (rel.startsWith(QLatin1Char('/')))
        return QFileInfo(rel).absoluteFilePath();
    return QFileInfo(getDirPath(own) + QLatin1Char('/') + rel).absoluteFilePath();
}

// Taken from the stored path, not from the node's name, so renaming the node does not change it.
QString AbstractFile::fileName() const
{
    return getPureFilename(path(QString()));
}

QString AbstractFile::toString() const
{
    return XRecord::toString();
}

// ---- XNodeDir

XDirFileCreator *XNodeDir::creatorDirFile = &libraryCreator;

XNodeDir::XNodeDir()
{
    state().set_flags(DIR, false);
}

XNodeDir::~XNodeDir() = default;

bool XNodeDir::isDir() const
{
    return true;
}

// Uses param for input and output: dirs and files are overwritten with the counts of this scan,
// and dirs is at least 1 for the root.
XNodeDir *XNodeDir::scanDir(const QString &path, XDirScanParameter &param)
{
    unsigned long dirs = 0;
    unsigned long files = 0;
    XNodeDir *root = scanWith(path, creatorOr(param.creator), param.depth, !param.dirsOnly,
                              param.extensions, dirs, files);
    param.dirs = static_cast<unsigned int>(dirs);
    param.files = static_cast<unsigned int>(files);
    Logger::logFormatted<DEBUG>("XDir::scanDir, directories:$, files:$", param.dirs, param.files);
    return root;
}

// The pointers may be null. Depth is only read, with 1000 levels when it is absent, and the counts
// are written when a target is given.
XNodeDir *XNodeDir::scanDir(const QString &path, unsigned long *dirs, unsigned long *files,
                            int *depth, bool withFiles, const QSet<QString> &extensions)
{
    unsigned long d = 0;
    unsigned long f = 0;
    XNodeDir *root =
        scanWith(path, creatorOr(nullptr), depth ? *depth : 1000, withFiles, extensions, d, f);
    if (dirs)
        *dirs = d;
    if (files)
        *files = f;
    return root;
}

// Reads one level of the node's folder and adds what the node does not hold yet. Children already
// present stay the same objects, with their own subtrees and view state, and children whose files
// are gone are not removed.
void XNodeDir::scanDirSpecial(XNodeDir *node)
{
    if (!node)
        return;
    const QString folder = node->path(QString());
    unsigned long dirs = 0;
    unsigned long files = 0;
    int depth = 1;
    XNodeDir *listing = scanDir(folder, &dirs, &files, &depth, true, QSet<QString>());
    Logger::logFormatted<DEBUG>("XDir::scanDirSpecial, read '$', dirs:$, files:$, total:$", folder,
                                dirs, files, dirs + files);
    // A node read before already holds some of them: those are refused. The names are looked
    // up in a set, as the scan does, not compared child by child.
    QSet<QString> names;
    for (const XNode *child : node->children()) {
        if (child->hasName())
            names.insert(nameKey(child));
    }
    XNode staging;
    for (XNode *child : listing->children()) {
        if (takeName(names, child))
            staging.children().push_back(child);
        else
            delete child;
    }
    // By now each child of the listing is either in staging or deleted, so the listing must not
    // touch its old pointers again.
    listing->clear();
    XNode::moveChildren(node, &staging);
    node->setDirRead(true);
    delete listing;
}

// Visits the nodes below this one depth first, each folder before its contents; the start node
// itself is not offered to the filter. Results from an earlier search stay in the filter, and with
// firstHitOnly they stop the new search at once.
void XNodeDir::search(SearchFilter &filter)
{
    if (filter.firstHitOnly && filter.hasResult())
        return;
    std::vector<std::pair<XNode *, unsigned int>> stack {{this, 0u}};
    while (!stack.empty()) {
        XNode *node = stack.back().first;
        // Advances the index inside the stack entry before a later push can move the stack's
        // memory. On return from a subfolder the walk goes on with the next sibling.
        const unsigned int i = stack.back().second++;
        if (i >= node->size()) {
            stack.pop_back();
            continue;
        }
        auto *file = dynamic_cast<AbstractFile *>(node->nodeAt(i));
        if (!file)
            continue;
        // The return value is not needed, as the filter gathers its own hits and hasResult reports
        // them.
        filter.match(file);
        if (filter.firstHitOnly && filter.hasResult())
            return;
        if (file->isDir())
            stack.emplace_back(file, 0u);
    }
}

// Only the last part of a relative name is used: "sub/a.txt" looks for a path ending in "/a.txt"
// and takes the first in tree order, in whichever folder it lies. No hit, or a folder as first
// hit, gives an empty string.
QString XNodeDir::mapToFile(const QString &strFile)
{
    if (strFile.startsWith(QLatin1Char('/')))
        return strFile;
    if (strFile.contains(QLatin1Char(':'))) {
        Logger::logFormatted<WARNING>(
            "XDir::mapToFile, strFile contains drive Letter:, strFile '$'", strFile);
        return strFile;
    }
    const QString name = getPureFilename(strFile);
    if (name.isEmpty())
        return QString();
    SearchFileName filter;
    // With the separator in front, "a.txt" does not take "ba.txt" for itself.
    filter.name = QLatin1Char('/') + name;
    filter.firstHitOnly = true;
    search(filter);
    if (!filter.hasResult() || filter.results.front()->isDir())
        return QString();
    return filter.results.front()->path(QString());
}

// Appends without clearing the list. A collapsed folder is listed itself but its contents are not,
// and this node does not appear in the list. The list does not own the nodes.
void XNodeDir::fillVector(QList<AbstractFile *> &list) const
{
    if (isCollapsed())
        return;
    std::vector<std::pair<const XNode *, unsigned int>> stack {{this, 0u}};
    while (!stack.empty()) {
        const XNode *node = stack.back().first;
        const unsigned int i = stack.back().second++;
        if (i >= node->size()) {
            stack.pop_back();
            continue;
        }
        const AbstractFile *file = asFile(node->nodeAt(i));
        if (!file)
            continue;
        // The list hands the nodes to a view that changes their view state.
        list.append(const_cast<AbstractFile *>(file));
        if (file->isDir() && !file->isCollapsed())
            stack.emplace_back(file, 0u);
    }
}

// The mark in the bracket is a blank for unread, + for collapsed and - for open. Unread is tested
// first, so an unread folder shows a blank even when it is collapsed.
void XNodeDir::show(unsigned int indent) const
{
    if (!isDirRead()) {
        Logger::logFormatted<DEBUG>(indent, "[ $]", getName());
        return;
    }
    if (isCollapsed()) {
        Logger::logFormatted<DEBUG>(indent, "[+$]", getName());
        return;
    }
    Logger::logFormatted<DEBUG>(indent, "[-$]", getName());
    const KeyValueFormatter format = [](const QString &key, const QString &value) {
        bool whole = false;
        const long long bytes = value.toLongLong(&whole);
        // Only a size that parses completely as a whole number is grouped and given the unit;
        // otherwise it is printed in quotes like the other attributes.
        if (key == keySize() && whole)
            return xprintF("$: $ bytes", key, format1000(bytes));
        return xprintF("$: '$'", key, value);
    };
    for (const XNode *child : children())
        child->showContents(indent + 4, INFO, format);
}

QString XNodeDir::toString() const
{
    if (!isDirRead())
        return xprintF("[ $]", getName());
    return xprintF(isCollapsed() ? "[+$]:$" : "[-$]:$", getName(), countChildren());
}

// ---- XNodeFile

XNodeFile::~XNodeFile() = default;

// Although const, this may write to the node: a missing or unreadable size is replaced by "0", so
// later calls parse cleanly.
unsigned long long XNodeFile::getSize() const
{
    bool ok = false;
    const unsigned long long size = getString(keySize(), QString()).toULongLong(&ok);
    if (ok)
        return size;
    // A node without a readable size counts as empty from now on.
    const_cast<XNodeFile *>(this)->setString(keySize(), QStringLiteral("0"));
    return 0;
}

// Treats an unreadable size as 0 for display but, unlike getSize, leaves the attribute alone.
QString XNodeFile::toString() const
{
    bool ok = false;
    const long long size = getString(keySize(), QString()).toLongLong(&ok);
    return xprintF("$, $", getName(), format1000(ok ? size : 0));
}

void XNodeFile::show(unsigned int indent) const
{
    Logger::logFormatted<DEBUG>(indent, "$", toString());
}

// ---- XDirFileCreator

XDirFileCreator::~XDirFileCreator() = default;

// typeid on the dereferenced pointer gives the class of the actual object, so nodes of derived
// classes carry their own type. The scan uses that type when it checks names for duplicates.
void XDirFileCreator::prepare(AbstractFile *node, unsigned int state, const QString &name)
{
    node->state().set_flags(state, false);
    node->setType(deMangle(typeid(*node).name()));
    if (!name.isEmpty())
        node->setName(name);
}

// Ownership of the new node passes to the caller; during a scan a child whose name is taken is
// deleted again.
XNodeDir *XDirFileCreator::createNodeDir(const QString &name)
{
    auto *node = new XNodeDir;
    prepare(node, AbstractFile::DIR, name);
    return node;
}

XNodeFile *XDirFileCreator::createNodeFile(const QString &name)
{
    auto *node = new XNodeFile;
    prepare(node, 0, name);
    return node;
}

// ---- XDirScanParameter

XDirScanParameter::XDirScanParameter(XDirFileCreator *creator)
    : creator(creator ? creator : &libraryCreator)
{ }

// ---- SearchFilter, SearchFileName

SearchFilter::~SearchFilter() = default;

void SearchFilter::show(unsigned int indent) const
{
    if (!hasResult()) {
        Logger::logFormatted<DEBUG>(indent, "NO RESULT");
        return;
    }
    Logger::logFormatted<DEBUG>(indent, "results:$",
                                static_cast<unsigned long long>(results.size()));
    for (const AbstractFile *file : results) {
        Logger::logFormatted<DEBUG>(indent + 4, "$", file->path(QString()));
        Logger::logFormatted<DEBUG>(indent + 4, "$", file->fileName());
        Logger::logFormatted<DEBUG>(indent, "");
    }
}

SearchFileName::~SearchFileName() = default;

// Compares with the full path, not just the file name. With ignoreCase both sides are upper-cased,
// so "/a.txt" hits "/x/A.TXT"; without it only the exact ending counts. The stored pointers are
// valid only as long as the searched tree.
bool SearchFileName::match(AbstractFile *file)
{
    if (!file)
        return false;
    const QString path = file->path(QString());
    bool hit;
    if (contains)
        hit = ignoreCase ? path.toUpper().contains(name.toUpper()) : path.contains(name);
    else
        hit = (ignoreCase && path.toUpper().endsWith(name.toUpper())) || path.endsWith(name);
    if (hit)
        results.push_back(file);
    return hit;
}

} // namespace orv
