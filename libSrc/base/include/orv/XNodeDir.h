#pragma once

#include <orv/base_export.h>

#include <orv/AtomicBits.h>
#include <orv/XNode.h>

#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace orv {

class SearchFilter;
class XDirFileCreator;
class XNodeDir;
class XNodeFile;
struct XDirScanParameter;

// A file or folder of a scanned tree: its absolute path ("path") and, for files, the size in
// bytes ("size") are node attributes; the state word holds the folder and view flags.
class ORV_BASE_EXPORT AbstractFile : public XNode
{
public:
    enum STATE : unsigned int { DIR = 2, DIR_READ = 4, COLLAPSED = 8, MOUSE_HOOVER = 16 };

    AbstractFile() = default;
    ~AbstractFile() override;

    virtual bool isDir() const;
    virtual bool isCollapsed() const;
    virtual void setCollapsed(bool collapsed, bool recursive);
    virtual bool isDirRead() const;
    virtual void setDirRead(bool read);
    virtual bool isMouseHoover() const;
    virtual void setMouseHoover(bool hoover);

    AtomicBits &state() { return stateWord; }
    const AtomicBits &state() const { return stateWord; }

    void setPath(const QString &path);
    // The node's path for an empty rel; a resource (":/") as given; an absolute rel made clean;
    // any other rel taken beside the node's path.
    QString path(const QString &rel) const;
    QString fileName() const;
    QString toString() const override;

private:
    AtomicBits stateWord;
};

class ORV_BASE_EXPORT XNodeDir : public AbstractFile
{
public:
    // The factory every scan without a creator of its own uses; a program may point it at its own.
    static XDirFileCreator *creatorDirFile;

    XNodeDir();
    ~XNodeDir() override;

    bool isDir() const override;

    // The caller owns the tree. Folders reached through symbolic links are listed only when
    // their target was not listed before in the same scan, so link cycles end.
    static XNodeDir *scanDir(const QString &path, XDirScanParameter &param);
    static XNodeDir *scanDir(const QString &path, unsigned long *dirs, unsigned long *files,
                             int *depth, bool withFiles, const QSet<QString> &extensions);
    // Lists the node's own folder one level deep into it.
    static void scanDirSpecial(XNodeDir *node);

    void search(SearchFilter &filter);
    QString mapToFile(const QString &strFile);
    // Appends the visible nodes below this one, in pre-order.
    void fillVector(QList<AbstractFile *> &list) const;
    void show(unsigned int indent) const;
    QString toString() const override;
};

class ORV_BASE_EXPORT XNodeFile : public AbstractFile
{
public:
    XNodeFile() = default;
    ~XNodeFile() override;

    // The "size" attribute; a missing or damaged one is set to "0".
    unsigned long long getSize() const;
    QString toString() const override;
    void show(unsigned int indent) const;
};

// Makes the nodes of a scan; derive from it to make nodes of other classes.
class ORV_BASE_EXPORT XDirFileCreator
{
public:
    constexpr XDirFileCreator() = default;
    virtual ~XDirFileCreator();

    virtual XNodeDir *createNodeDir(const QString &name);
    virtual XNodeFile *createNodeFile(const QString &name);

protected:
    // Type from the node's class name, state word, and the name when there is one.
    static void prepare(AbstractFile *node, unsigned int state, const QString &name);
};

struct ORV_BASE_EXPORT XDirScanParameter
{
    explicit XDirScanParameter(XDirFileCreator *creator = nullptr);

    // Lower-case suffixes without dot; empty admits every file.
    QSet<QString> extensions;
    // Results: folders found (the start folder included) and files entered.
    unsigned int dirs = 0;
    unsigned int files = 0;
    int depth = 1000000;
    bool dirsOnly = false;
    XDirFileCreator *creator;
};

// Collects the nodes a search offers to match; it does not own them.
class ORV_BASE_EXPORT SearchFilter
{
public:
    SearchFilter() = default;
    SearchFilter(const SearchFilter &) = default;
    SearchFilter(SearchFilter &&) = default;
    SearchFilter &operator=(const SearchFilter &) = default;
    SearchFilter &operator=(SearchFilter &&) = default;
    virtual ~SearchFilter();

    // Appends the node to the results when it is a hit.
    virtual bool match(AbstractFile *file) = 0;
    virtual void show(unsigned int indent) const;

    bool hasResult() const { return !results.empty(); }

    std::vector<AbstractFile *> results;
    bool firstHitOnly = false;
};

// A hit is a node whose path ends with (or contains) the name.
class ORV_BASE_EXPORT SearchFileName : public SearchFilter
{
public:
    SearchFileName() = default;
    SearchFileName(const SearchFileName &) = default;
    SearchFileName(SearchFileName &&) = default;
    SearchFileName &operator=(const SearchFileName &) = default;
    SearchFileName &operator=(SearchFileName &&) = default;
    ~SearchFileName() override;

    bool match(AbstractFile *file) override;

    QString name;
    bool ignoreCase = false;
    bool contains = false;
};

} // namespace orv
