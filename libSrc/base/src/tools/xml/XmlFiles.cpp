/*
 * Finds the file an include refers to and keeps a per-thread stack of the files being read. An
 * IncludeChain object adds its file for as long as it lives, and contains tests a path against
 * that stack.
 */
#include "XmlFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace orv::xml {

namespace {

QStringList &chain()
{
    thread_local QStringList files;
    return files;
}

} // namespace

QString resolveIncludePath(const QString &includingFile, const QString &value)
{
    if (value.isEmpty())
        return value;
    if (QFileInfo(value).isAbsolute())
        return QDir::cleanPath(value);
    if (includingFile.isEmpty() || includingFile == QLatin1String(":MEMORY"))
        return QDir::cleanPath(QDir::current().absoluteFilePath(value));
    // For "/a/b/x.xml" the value "../c.xml" gives "/a/c.xml".
    return QDir::cleanPath(QFileInfo(includingFile).absoluteDir().absoluteFilePath(value));
}

IncludeChain::IncludeChain(const QString &path)
{
    if (!path.isEmpty()) {
        chain().append(key(path));
        pushed = true;
    }
}

IncludeChain::~IncludeChain()
{
    // Takes off the last entry, whichever it is, so the objects must end in reverse order of their
    // creation, as local variables do.
    if (pushed)
        chain().removeLast();
}

bool IncludeChain::contains(const QString &path)
{
    return chain().contains(key(path));
}

QString IncludeChain::key(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical path resolves links, so two spellings of one file match. It is empty for a
    // file that does not exist, hence the absolute path instead.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace orv::xml
