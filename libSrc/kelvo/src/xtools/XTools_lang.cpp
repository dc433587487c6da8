// Translation of user-interface texts through the language table.
#include <orv/XTools.h>

#include "testGuiContext/ConfigBackup_p.h"

#include <orv/Logger.h>
#include <orv/OrvaneEngine.h>
#include <orv/StoredFile.h>
#include <orv/XFileNotices.h>
#include <orv/XNode.h>
#include <orv/XStringStream.h>

#include <QFileInfo>

#include <memory>
#include <set>

namespace orv {

namespace {

const QString messageType = QStringLiteral("Message");
const QString keyLanguage = QStringLiteral("en");
const QString defaultTable = QStringLiteral(":/lang/lang.xml");
const QString userCopyName = QStringLiteral("lang.xml");
// A damaged user copy moved aside is kept with this many of its predecessors.
constexpr int userCopyBackups = 3;

QString &tablePath()
{
    static QString path;
    return path;
}

// The last path whose table could not be read: it is not read (nor reported) again.
struct Failure
{
    bool failed = false;
    QString path;
};

Failure &lastFailure()
{
    static Failure f;
    return f;
}

template<typename... Args>
void report(unsigned level, const char *format, const Args &...args)
{
    if (Logger::isRunning())
        Logger::logFormatted(level, 0, format, args...);
    else
        Logger::printToCout(xprintF(format, args...));
}

// Parses the table at path into nGUI; a failure is reported in the form given, once per path.
XNode *loadTable(const QString &path, const char *failure)
{
    Failure &last = lastFailure();
    if (last.failed && last.path == path)
        return nullptr;
    XNode *table = path.isEmpty() ? nullptr : XNode::parseFile(path);
    if (!table) {
        last = {true, path};
        report(ERROR, failure, path);
        return nullptr;
    }
    XTools::nGUI = table;
    return table;
}

// A table holds entries: XML without a single "Message" is some other file.
bool isTable(const XNode *root)
{
    return root && !root->getTypedChildren(messageType).empty();
}

XNode *childOfType(const XNode *node, const QString &type)
{
    if (type.isEmpty())
        return nullptr;
    for (XNode *child : node->children()) {
        if (child->isType(type))
            return child;
    }
    return nullptr;
}

// Carriage returns dropped; after a line feed, the white space that follows is skipped.
QString normalised(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool afterLineFeed = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || (afterLineFeed && c.isSpace()))
            continue;
        afterLineFeed = c == QLatin1Char('\n');
        out.append(c);
    }
    return out;
}

} // namespace

void XTools::set_lang_path(const QString &path)
{
    tablePath() = path;
}

QString XTools::get_lang_path()
{
    return tablePath();
}

XNode *XTools::lang_ini(bool userCopy)
{
    if (nGUI)
        return nGUI;
    if (!userCopy)
        return loadTable(tablePath(), "cannot parse '$'");

    const QFileInfo copy = get_absolute_config_file_path(userCopyName);
    const bool copyExists = copy.exists() || copy.isSymLink();
    QString damage;
    if (copyExists) {
        // Only a regular file within the bound is opened: a FIFO would block the start.
        const StoredFile::State state =
            StoredFile::check(copy.absoluteFilePath(), StoredFile::maxTreeBytes);
        damage = StoredFile::reason(copy.absoluteFilePath(), state, StoredFile::maxTreeBytes);
        if (state == StoredFile::Regular) {
            std::unique_ptr<XNode> table(XNode::parseFile(copy.absoluteFilePath()));
            if (isTable(table.get())) {
                nGUI = table.release();
                return nGUI;
            }
            damage = QStringLiteral("does not read as a language table");
        }
    }
    XNode *table = loadTable(tablePath(), "*cannot parse '$'");
    if (!table)
        return nullptr;
    if (copyExists) {
        // The user's copy may hold edits: it is kept beside the new one, or not replaced at all.
        const QString backup = detail::moveConfigAside(copy.absoluteFilePath(), userCopyBackups);
        XFileNotices::setAside(copy.absoluteFilePath(), backup, damage);
        if (backup.isEmpty()) {
            report(ERROR,
                   "XTools::lang_ini, <<<$>>> does not parse and cannot be moved aside: "
                   "left as it is",
                   copy.absoluteFilePath());
            return table;
        }
        report(WARNING, "XTools::lang_ini, <<<$>>> does not parse, moved aside to <<<$>>>",
               copy.absoluteFilePath(), backup);
    }
    if (!table->saveNodeToXml(copy.absoluteFilePath(), QString())) {
        report(ERROR, "XTools::lang_ini, cannot write <<<$>>>", copy.absoluteFilePath());
        XFileNotices::saveFailed(copy.absoluteFilePath(), lastSaveError());
    }
    return table;
}

std::vector<QString> XTools::get_ar_lang()
{
    if (tablePath().isEmpty())
        tablePath() = defaultTable;
    if (!nGUI)
        loadTable(tablePath(), "cannot parse '$'");
    return get_ar_lang_from_node(nGUI);
}

std::vector<QString> XTools::get_ar_lang_from_node(const XNode *table)
{
    std::set<QString> codes;
    if (table) {
        for (const XNode *entry : table->getTypedChildren(messageType)) {
            for (const XNode *language : entry->children())
                codes.insert(language->getType());
        }
    }
    return std::vector<QString>(codes.begin(), codes.end());
}

bool XTools::is_lang_valid(const QString &code)
{
    for (const QString &c : get_ar_lang()) {
        if (c == code)
            return true;
    }
    return false;
}

bool XTools::set_lang(const QString &code)
{
    if (!is_lang_valid(code))
        return false;
    lang = code;
    return true;
}

QDir XTools::get_absolute_config_dir()
{
    return OrvaneEngine::get_absolute_dir();
}

QFileInfo XTools::get_absolute_config_file_path(const QString &name)
{
    if (name.isEmpty())
        return OrvaneEngine::get_absolute_file_path();
    return QFileInfo(get_absolute_config_dir().absoluteFilePath(name));
}

QString xt(const QString &text)
{
    const XNode *table =
        XTools::nGUI ? XTools::nGUI : loadTable(XTools::get_lang_path(), "cannot parse '$'");
    if (!table)
        return text;
    for (const XNode *entry : table->getTypedChildren(messageType)) {
        const XNode *key = childOfType(entry, keyLanguage);
        if (!key || !key->isText(text))
            continue;
        const XNode *translation = childOfType(entry, XTools::lang);
        if (translation && !translation->getText().isEmpty())
            return normalised(translation->getText());
    }
    return text;
}

} // namespace orv
