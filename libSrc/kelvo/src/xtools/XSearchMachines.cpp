#include <orv/XSearchMachines.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/Platform.h>
#include <orv/QtToString.h>
#include <orv/StoredFile.h>
#include <orv/XFileNotices.h>
#include <orv/XLineReader.h>
#include <orv/XLineReaderDA.h>
#include <orv/XStartNotices.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>

namespace orv {

namespace {

const QString userCopyName = QStringLiteral("search_machines.txt");
constexpr quint64 maxLineLength = 65536;
// More entries than a menu can show usefully: such a list is no list of ours. The menu of 256
// opens at once; the 16,000 short lines that 1 MiB can hold take a quarter of a second.
constexpr std::size_t maxMachines = 256;

// One trimmed line of the list as an entry; false for lines that make none.
bool entryFromLine(const QString &line, XSearchMachine &entry)
{
    if (line.isEmpty() || line.contains(QLatin1Char('#')))
        return false;
    if (line.startsWith(QLatin1Char('-'))) {
        entry.title = line;
        entry.url.clear();
        return true;
    }
    const int comma = line.indexOf(QLatin1Char(','));
    if (comma <= 0) {
        Logger::logFormatted<ERROR>("XSearchMachines::get_search_machines, line '$'", line);
        return false;
    }
    entry.title = line.left(comma).trimmed();
    entry.url = line.mid(comma + 1).trimmed();
    return true;
}

// The user's copy holds the source's bytes as they are, whatever the locale's codec.
void writeUserCopy(const QString &source, const QFileInfo &copy)
{
    QFile in(source);
    const bool read = in.open(QIODevice::ReadOnly);
    const QByteArray bytes = read ? in.readAll() : QByteArray();
    if (!read || in.error() != QFileDevice::NoError
        || !writeByteArrayToFile(bytes, copy.absoluteFilePath()))
        Logger::logFormatted<ERROR>("cannot open file for writing '$'", copy.absoluteFilePath());
}

// The list read last, with what its file looked like then.
struct ReadList
{
    QString source;
    qint64 size = -1;
    QDateTime changed;
    std::vector<XSearchMachine> machines;
    QString damage; // why a user's copy is no list to read, else empty
};

ReadList &lastRead()
{
    static ReadList list;
    return list;
}

// A user's copy that is not read: kept aside (a folder stays where it is) and said; the
// built-in list takes its place.
void refuseUserCopy(const QString &path, const QString &why)
{
    Logger::logFormatted<ERROR>(
        "XSearchMachines::get_search_machines, <<<$>>> $: the built-in list is used", path, why);
    XFileNotices::setAside(
        path, QFileInfo(path).isDir() ? QString() : StoredFile::keepDamaged(path), why);
}

// A user's copy is read only when it is a regular file within the bound.
bool userCopyAccepted(const QString &path)
{
    const StoredFile::State state = StoredFile::check(path, StoredFile::maxListBytes);
    if (state == StoredFile::Regular)
        return true;
    refuseUserCopy(path, StoredFile::reason(path, state, StoredFile::maxListBytes));
    return false;
}

// Empty, or bytes that are not text by the rule the previews use (a control byte other than
// backspace, tab, line feed and carriage return anywhere): no edit of a user's makes such a list.
QString bytesDamage(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.read(StoredFile::maxListBytes + 1);
    if (bytes.isEmpty())
        return QStringLiteral("is empty");
    for (int at = 0; at < bytes.size(); at += 1024) {
        if (XLineReaderDA::is_binary_start(bytes.constData() + at, quint64(bytes.size() - at)))
            return QStringLiteral("holds bytes that are not text");
    }
    return QString();
}

QString entriesDamage(const std::vector<XSearchMachine> &machines)
{
    if (machines.size() > maxMachines)
        return xprintF("holds $ entries, more than $", machines.size(), maxMachines);
    for (const XSearchMachine &m : machines) {
        if (!m.is_separator())
            return QString();
    }
    return QStringLiteral("holds no line that reads as a search entry");
}

// The entries of a list file, and for a user's copy why it is none. A menu is built from the
// list at every right click: the file is read again only when it changed.
const ReadList &readList(const QFileInfo &source, bool userCopy)
{
    ReadList &last = lastRead();
    const QString path = source.absoluteFilePath();
    const QDateTime changed = source.lastModified();
    if (changed.isValid() && last.source == path && last.size == source.size()
        && last.changed == changed)
        return last;
    ReadList list {path, source.size(), changed, {}, QString()};
    if (userCopy)
        list.damage = bytesDamage(path);
    if (list.damage.isEmpty()) {
        for (const QString &raw : XLineReader::all_lines_from_file(path, 0, maxLineLength)) {
            XSearchMachine entry;
            if (entryFromLine(raw.trimmed(), entry))
                list.machines.push_back(std::move(entry));
        }
        if (userCopy)
            list.damage = entriesDamage(list.machines);
    }
    last = std::move(list);
    return last;
}

} // namespace

bool XSearchMachine::is_separator() const
{
    return title.startsWith(QLatin1Char('-'));
}

QUrl XSearchMachine::createURL(const QString &text) const
{
    // The text comes from file contents: encoded, it cannot add a fragment, a parameter or a
    // path of its own to the template.
    QByteArray bytes = url.toUtf8();
    const int dollar = bytes.indexOf('$');
    if (dollar >= 0)
        bytes = bytes.left(dollar) + QUrl::toPercentEncoding(text) + bytes.mid(dollar + 1);
    return QUrl(QString::fromUtf8(bytes), QUrl::TolerantMode);
}

bool XSearchMachine::trigger_search_machine(const QString &text) const
{
    Logger::logFormatted<INFO>("XSearchMachines::trigger_search_machine, phrase : '$'", text);
    const QString search = QStringLiteral("The web search \"%1\"").arg(title);
    const QUrl target = createURL(text);
    if (!target.isValid()) {
        Logger::logFormatted<ERROR>("XSearchMachines::trigger_search_machine, URL not valid");
        Logger::logFormatted<ERROR>(4, "URL  :'$'", url);
        XStartNotices::notStarted(search,
                                  QStringLiteral("its address \"%1\" is not valid").arg(url));
        return false;
    }
    const QString scheme = target.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        Logger::logFormatted<ERROR>(
            "XSearchMachines::trigger_search_machine, only http and https are opened, not '$'",
            qt::toString(target));
        XStartNotices::notStarted(search,
                                  QStringLiteral("only http and https addresses are opened, not %1")
                                      .arg(qt::toString(target)));
        return false;
    }
    Logger::logFormatted<INFO>("XSearchMachines::trigger_search_machine, url '$'",
                               qt::toString(target));
    if (QDesktopServices::openUrl(target))
        return true;
    Logger::logFormatted<ERROR>("XSearchMachines::trigger_search_machine, no browser took '$'",
                                qt::toString(target));
    XStartNotices::notStarted(search + QStringLiteral(" for ") + qt::toString(target),
                              desktopOpenerProblem(true));
    return false;
}

XSearchMachines XSearchMachines::get_search_machines(bool noUserCopy)
{
    XSearchMachines list;
    const QFileInfo user = XTools::get_absolute_config_file_path(userCopyName);
    bool fromUser =
        (user.exists() || user.isSymLink()) && userCopyAccepted(user.absoluteFilePath());
    const QString source = fromUser ? user.absoluteFilePath() : resourceFile;
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists()) {
        Logger::logFormatted<ERROR>("XSearchMachines::get_search_machines, SEARCH machines : '$' ?",
                                    qt::toString(sourceInfo));
        return list;
    }
    const ReadList &read = readList(sourceInfo, fromUser);
    list.machines = read.machines;
    if (fromUser && !read.damage.isEmpty()) {
        refuseUserCopy(source, read.damage);
        list.machines = readList(QFileInfo(resourceFile), false).machines;
        fromUser = false;
    }
    // Once the copy's place is free (or holds a folder, which no write can harm), the default
    // is written there; a file that could not be moved aside is left as it is.
    const QFileInfo place(user.absoluteFilePath());
    if (!fromUser && !noUserCopy && (place.isDir() || (!place.exists() && !place.isSymLink())))
        writeUserCopy(resourceFile, place);
    return list;
}

QString XSearchMachines::resource_file()
{
    return resourceFile;
}

void XSearchMachines::set_resource_file(const QString &name)
{
    resourceFile = name;
}

void XSearchMachines::show(unsigned indent) const
{
    Logger::logFormatted<INFO>(indent, "$ search machines", machines.size());
    for (const XSearchMachine &m : machines) {
        if (m.is_separator()) {
            Logger::logFormatted<INFO>(indent + 4, "SEPARATOR");
        } else {
            Logger::logFormatted<INFO>(indent + 4, "title:<$>", m.title);
            Logger::logFormatted<INFO>(indent + 4, "url:<$>", m.url);
        }
        Logger::logFormatted<INFO>("");
    }
}

} // namespace orv
