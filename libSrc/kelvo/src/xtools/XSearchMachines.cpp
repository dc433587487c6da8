#include <orv/XSearchMachines.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XLineReader.h>
#include <orv/XTools.h>

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>

namespace orv {

namespace {

const QString userCopyName = QStringLiteral("search_machines.txt");
constexpr quint64 maxLineLength = 65536;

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
    const QUrl target = createURL(text);
    if (!target.isValid()) {
        Logger::logFormatted<ERROR>("XSearchMachines::trigger_search_machine, URL not valid");
        Logger::logFormatted<ERROR>(4, "URL  :'$'", url);
        return false;
    }
    const QString scheme = target.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        Logger::logFormatted<ERROR>(
            "XSearchMachines::trigger_search_machine, only http and https are opened, not '$'",
            qt::toString(target));
        return false;
    }
    Logger::logFormatted<INFO>("XSearchMachines::trigger_search_machine, url '$'",
                               qt::toString(target));
    return QDesktopServices::openUrl(target);
}

XSearchMachines XSearchMachines::get_search_machines(bool noUserCopy)
{
    XSearchMachines list;
    const QFileInfo user = XTools::get_absolute_config_file_path(userCopyName);
    const bool fromUser = user.isFile();
    const QString source = fromUser ? user.absoluteFilePath() : resourceFile;
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists()) {
        Logger::logFormatted<ERROR>("XSearchMachines::get_search_machines, SEARCH machines : '$' ?",
                                    qt::toString(sourceInfo));
        return list;
    }
    for (const QString &raw : XLineReader::all_lines_from_file(source, 0, maxLineLength)) {
        XSearchMachine entry;
        if (entryFromLine(raw.trimmed(), entry))
            list.machines.push_back(std::move(entry));
    }
    if (!fromUser && !noUserCopy)
        writeUserCopy(source, user);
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
