/*
 * Stores bookmarks as an array of small trees under one key of an XTree, each with a title and a
 * path, and moves that tree to and from a file. Loading tells missing, unreadable and damaged
 * files apart; a path whose file could be neither read nor put aside is remembered, and saving
 * refuses it. Loading therefore has to come before saving. The editing functions look entries up
 * by path and change only the tree in memory, so a save must follow to keep the change.
 */
#include "gui/config/Bookmarks.h"

#include <orv/Logger.h>
#include <orv/StoredFile.h>
#include <orv/XFileNotices.h>
#include <orv/XByteArray.h>
#include <orv/XMem.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <set>

using namespace orv;

namespace {

const QString keyBookmarks = QStringLiteral("bookmarks");

// Files that existed but could not be read in this run: writing over them would lose them.
std::set<QString> &unreadFiles()
{
    static std::set<QString> files;
    return files;
}

// Why the last save's write failed; empty when it wrote or wrote nothing on purpose.
QString &writeError()
{
    static QString text;
    return text;
}

// Decides what load does: Unreadable leaves the file in place and blocks saving, Damaged tries to
// put it aside and turn to the backup.
enum class Read { Missing, Unreadable, Damaged, Ok };

// Reads a bookmarks file: a whole tree stream whose "bookmarks" entry is an array of trees. An
// empty file, anything but a regular file and a file over the bound are damaged; why in damage.
Read readFile(const QString &path, XTree &tree, QString *damage = nullptr)
{
    QString unused;
    QString &why = damage ? *damage : unused;
    why.clear();
    const StoredFile::State state = StoredFile::check(path, StoredFile::maxTreeBytes);
    if (state == StoredFile::Missing)
        return Read::Missing;
    if (state != StoredFile::Regular) {
        why = StoredFile::reason(path, state, StoredFile::maxTreeBytes);
        // A folder is no file that went wrong: it is left where it is.
        return QFileInfo(path).isDir() ? Read::Unreadable : Read::Damaged;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return Read::Unreadable;
    }
    QByteArray bytes = file.readAll();
    // A read that broke off may return part of the bytes. This is checked before the content, so
    // that a device error does not pass for a damaged file.
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return Read::Unreadable;
    }
    if (bytes.isEmpty()) {
        why = QStringLiteral("is empty");
        return Read::Damaged;
    }
    // Set in advance for both content checks below and cleared on success.
    why = QStringLiteral("does not read as bookmarks");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    XTree stream;
    // Bytes left over after the tree also make the file damaged.
    if (!stream.readFromDevice(buffer, XTypeSupporter::basicTypes()) || !buffer.atEnd())
        return Read::Damaged;
    const XTreeArray *array = stream.getVal(keyBookmarks).arrayPayload();
    if (!array || !array->isType(XTree::str_XTree))
        return Read::Damaged;
    // The caller's tree is replaced only here, so a failed read leaves it as it was.
    tree = std::move(stream);
    why.clear();
    return Read::Ok;
}

// The number of bookmarks in a readable file, -1 for any other file.
long long countIn(const QString &path)
{
    XTree tree;
    // Keeps "no bookmarks" (0) apart from "no usable file" (-1), which save treats differently.
    if (readFile(path, tree) != Read::Ok)
        return -1;
    const XTreeArray *array = tree.getVal(keyBookmarks).arrayPayload();
    return array ? (long long)array->tree_pointers().size() : 0;
}

bool copyFile(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Through the library's save, which also clears what killed saves of the copy left behind.
    return XByteArray(in.readAll()).saveToFile(to, 0);
}

// Whether the file holds exactly these bytes.
bool holds(const QString &path, const XMem &mem)
{
    const QFileInfo info(path);
    // Comparing the sizes first avoids reading a file that cannot match.
    if (!info.isFile() || (unsigned long long)info.size() != mem.size())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll() == QByteArray::fromRawData(mem.mem(), int(mem.size()));
}

// Gives null both for a missing key and for an entry that is not an array of trees, so readers see
// either as no bookmarks.
XTreeArray *bookmarkArray(XTree &tree)
{
    if (!tree.containsKey(keyBookmarks))
        return nullptr;
    XTreeArray *array = tree.getVal(keyBookmarks).arrayPayload();
    return array && array->isType(XTree::str_XTree) ? array : nullptr;
}

// The pointers lead into the tree's own array, so a change through them changes the tree. They
// must not be used after to_tree has replaced that array.
std::vector<XTree *> elements(XTree &tree)
{
    XTreeArray *array = bookmarkArray(tree);
    return array ? array->tree_pointers() : std::vector<XTree *>();
}

} // namespace

QString Bookmark::toString() const
{
    return xprintF("$,$", title, path);
}

XTree &Bookmarks::instance()
{
    // The tree shared by the whole program; it starts empty and is filled only by load_instance.
    static XTree tree;
    return tree;
}

void Bookmarks::load_instance()
{
    load(instance());
}

QString Bookmarks::file_path()
{
    return XTools::get_absolute_config_file_path(file_name()).absoluteFilePath();
}

void Bookmarks::load(XTree &tree)
{
    load(tree, file_path());
}

bool Bookmarks::save(XTree &tree)
{
    return save(tree, file_path());
}

bool Bookmarks::load(XTree &tree, const QString &path)
{
    Logger::logFormatted<DEBUG>("Bookmarks::load");
    QString damage;
    switch (readFile(path, tree, &damage)) {
    case Read::Ok:
        Logger::logFormatted<DEBUG>("Bookmarks::load - ok");
        return true;
    case Read::Missing:
        Logger::logFormatted<DEBUG>("Bookmarks::load - empty ?");
        return false;
    case Read::Unreadable:
        // From here on save refuses this path, until reset_file_state clears the set.
        unreadFiles().insert(path);
        Logger::logFormatted<WARNING>(
            "Bookmarks::load, cannot read <<<$>>>, it is not replaced in this run", path);
        XFileNotices::setAside(path, QString(), damage);
        return false;
    case Read::Damaged:
        break;
    }
    // An empty result means that the damaged file is still at its path, so it is blocked like an
    // unreadable one. Once it is kept aside, the path is free and a later save may write there.
    const QString bad = StoredFile::keepDamaged(path);
    if (bad.isEmpty()) {
        unreadFiles().insert(path);
        Logger::logFormatted<WARNING>(
            "Bookmarks::load, <<<$>>> is no bookmarks file and cannot be kept aside, it is not "
            "replaced in this run",
            path);
        XFileNotices::setAside(path, QString(), damage);
        return false;
    }
    Logger::logFormatted<WARNING>("Bookmarks::load, <<<$>>> is no bookmarks file, kept as <<<$>>>",
                                  path, bad);
    const QString bak = path + ".bak";
    // A backup that fails to read leaves the tree unchanged. A good one fills only the tree; the
    // file at path is not written here.
    const bool restored = readFile(bak, tree) == Read::Ok;
    XFileNotices::setAside(path, bad,
                           restored ? damage + QStringLiteral(" (the bookmarks of ") + bak
                                   + QStringLiteral(" are used)")
                                    : damage);
    if (restored)
        Logger::logFormatted<WARNING>("Bookmarks::load, the backup <<<$>>> is read instead", bak);
    return restored;
}

QString Bookmarks::last_write_error()
{
    return writeError();
}

bool Bookmarks::save(XTree &tree, const QString &path)
{
    Logger::logFormatted<DEBUG>("Bookmarks::save");
    // Cleared first, so that a refusal leaves the text empty and no older write error is shown for
    // it.
    writeError().clear();
    if (unreadFiles().count(path) != 0) {
        Logger::logFormatted<WARNING>(
            "Bookmarks::save, <<<$>>> could not be read at start, it is not replaced", path);
        return false;
    }
    // The tree is turned into bytes before any file is touched; if that fails, both the file and
    // its backup stay as they are.
    XMem mem = tree.createMem(XTypeSupporter::basicTypes());
    if (mem.size() == 0 || !mem.isOK()) {
        Logger::logFormatted<DEBUG>("Bookmarks::save, mem ?");
        return false;
    }
    // Unchanged bookmarks are not written again: the backup stays the file before the last
    // change instead of becoming a second copy of the file.
    if (holds(path, mem)) {
        Logger::logFormatted<DEBUG>("Bookmarks::save, <<<$>>> holds them already", path);
        return true;
    }
    // The file replaced stays as the backup, when it is a bookmarks file; a backup that holds
    // bookmarks is never given up for a file that holds none.
    const QString bak = path + ".bak";
    const long long replaced = countIn(path);
    // A file with 5 bookmarks always replaces the backup. One with 0 does so only if the backup
    // has none or cannot be read, so a backup with 3 survives. With -1, a missing or damaged file,
    // nothing is copied.
    if (replaced > 0 || (replaced == 0 && countIn(bak) <= 0)) {
        // A backup that cannot be written is only logged; the save itself goes on.
        if (!copyFile(path, bak))
            Logger::logFormatted<WARNING>("Bookmarks::save, cannot keep <<<$>>> as backup", path);
    }
    if (!tree.saveAsFile(path, XTypeSupporter::basicTypes())) {
        Logger::logFormatted<DEBUG>("Bookmarks::save <<<$>>>", path);
        writeError() = lastSaveError();
        return false;
    }
    return true;
}

bool Bookmarks::has_bookmark(XTree &tree, const QString &path)
{
    // An empty path never matches, even if an entry has one, so remove_bookmark does nothing for
    // it.
    if (path.isEmpty())
        return false;
    for (XTree *element : elements(tree)) {
        if (element->get<QString>("path", QString()) == path)
            return true;
    }
    return false;
}

Bookmark Bookmarks::title_of(XTree &tree, const QString &path)
{
    for (XTree *element : elements(tree)) {
        if (element->get<QString>("path", QString()) == path)
            return Bookmark {element->get<QString>("title", QString()), path};
    }
    // An unknown path gives an empty bookmark, with its path empty as well.
    return Bookmark();
}

void Bookmarks::add_bookmark(XTree &tree, const Bookmark &bookmark)
{
    // The path alone decides what is a duplicate; two bookmarks may share a title, and an existing
    // entry keeps its old one.
    if (has_bookmark(tree, bookmark.path)) {
        Logger::logFormatted<DEBUG>("Bookmarks::add_bookmark, '$' => '$', already added !",
                                    bookmark.title, bookmark.path);
        return;
    }
    Logger::logFormatted<DEBUG>("Bookmarks::add_bookmark, '$' => '$'", bookmark.title,
                                bookmark.path);
    // The array is created with a fixed length in to_tree, so adding goes through a list and
    // builds a new array.
    std::vector<Bookmark> list = from_tree(tree);
    list.push_back(bookmark);
    to_tree(tree, list);
}

// Changes the title in place in the first entry with this path; an unknown path is ignored, not
// added.
void Bookmarks::set_bookmark(XTree &tree, const Bookmark &bookmark)
{
    for (XTree *element : elements(tree)) {
        if (element->get<QString>("path", QString()) == bookmark.path) {
            Logger::logFormatted<DEBUG>("Bookmarks::set_bookmark, got the right tree");
            element->setString("title", bookmark.title);
            return;
        }
    }
}

void Bookmarks::remove_bookmark(XTree &tree, const QString &path)
{
    if (!has_bookmark(tree, path)) {
        Logger::logFormatted<DEBUG>("Bookmarks::remove_bookmark, '$' ?", path);
        return;
    }
    std::vector<Bookmark> list = from_tree(tree);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->path == path) {
            list.erase(it);
            // Leaving the loop is required, as erase makes the iterator invalid. Only the first
            // entry with the path goes.
            break;
        }
    }
    to_tree(tree, list);
}

std::vector<Bookmark> Bookmarks::from_tree(XTree &tree)
{
    const std::vector<XTree *> trees = elements(tree);
    if (trees.empty()) {
        Logger::logFormatted<DEBUG>("Bookmarks::from_tree - empty");
        return {};
    }
    std::vector<Bookmark> list;
    list.reserve(trees.size());
    for (XTree *element : trees)
        list.push_back(
            {element->get<QString>("title", QString()), element->get<QString>("path", QString())});
    return list;
}

// Replaces the whole array. An empty list still sets the key, with an array of length 0, because
// readFile takes a file without that key for damaged.
void Bookmarks::to_tree(XTree &tree, const std::vector<Bookmark> &list)
{
    if (tree.containsKey(keyBookmarks))
        tree.erase(keyBookmarks);
    XTreeArray array;
    array.createArray<XTree>(list.size());
    // The elements are filled through these pointers before the array is moved into the tree.
    const std::vector<XTree *> trees = array.tree_pointers();
    for (std::size_t i = 0; i < list.size(); ++i) {
        trees[i]->setString("title", list[i].title);
        trees[i]->setString("path", list[i].path);
    }
    tree.setArray(keyBookmarks, std::move(array));
}

void Bookmarks::reset_file_state()
{
    // Lifts the block on saving for all paths; the text of the last write error stays.
    unreadFiles().clear();
}
