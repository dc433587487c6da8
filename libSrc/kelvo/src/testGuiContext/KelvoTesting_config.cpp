/*
 * Loads, creates and saves the settings tree a program starts with. getCreateNodeConfig returns
 * the tree read from the file when it is usable; otherwise it tries to move whatever lies there
 * aside, builds a default tree, saves it and returns it. If the move fails, the path goes into a
 * process-wide set guarded by a mutex, and saveConfigTree refuses to write any path in that set.
 * The global shortcuts of a default tree come from a replaceable function, which must be set
 * before that tree is built.
 */
#include <orv/KelvoTesting.h>

#include "testGuiContext/ConfigBackup_p.h"
#include "testGuiContext/StartFixes_p.h"

#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/OrvVersion.h>
#include <orv/OrvaneEngine.h>
#include <orv/Replacer.h>
#include <orv/StoredFile.h>
#include <orv/XFileNotices.h>
#include <orv/XMutexLocker.h>
#include <orv/XScheduler.h>
#include <orv/XStringStream.h>

#include <QMutex>
#include <QStandardPaths>

#include <cstdlib>
#include <memory>
#include <set>

namespace orv {

namespace {

const QString envNewConfig = QStringLiteral("ORV_NEW_CONFIG");

struct GlobalAction
{
    const char *name;
    const char *keySequence;
};

constexpr GlobalAction defaultActions[] = {
    {"orv.tools.log.clear", "Ctrl+Alt+C"},
    {"orv.tools.log.console", "Ctrl+K"},
    {"orv.tools.log.line.debug", "Ctrl+D"},
    {"orv.tools.log.line.info", "Ctrl+I"},
    {"orv.tools.log.window.pause", "Ctrl+Space"},
    {"orv.tools.log.window.toggle", "Ctrl+L"},
    {"orv.tools.stats", "Ctrl+P"},
    {"orv.win.about", "Alt+A"},
    {"orv.win.close", "Esc"},
    {"orv.win.debug", "Ctrl+Shift+D"},
    {"orv.win.fullScreen.toggle", "Ctrl+Shift+F"},
    {"orv.win.help", "F1"},
    {"orv.win.panel.drawLines", "Ctrl+Alt+P"},
};

// The mapper used until setActionsMapperGlobal replaces it. A table row becomes one Action child:
// "orv.win.close" gives a node of that name whose keySequence is "Esc". A replacement mapper does
// not get these rows added, so it has to write the whole set it wants.
void writeDefaultActions(XNode *actions)
{
    for (const GlobalAction &a : defaultActions) {
        XNode *n = actions->createNode(QStringLiteral("Action"), QLatin1String(a.name), nullptr);
        n->setString(QStringLiteral("keySequence"), QLatin1String(a.keySequence));
    }
}

// Files that could not be moved aside in this run: the run works on the default tree in
// memory, and such a file is never overwritten.
QMutex &keptFilesMutex()
{
    // A function-local static is built on first use, so the mutex exists whenever it is asked for,
    // even during the initialisation of other static objects.
    static QMutex m;
    return m;
}

// Hold keptFilesMutex for as long as the returned reference is used; the accessor takes no lock
// itself.
std::set<QString> &keptFiles()
{
    static std::set<QString> files;
    return files;
}

// Gives relative and absolute spellings of one path the same key, as long as the working directory
// stays the same. Symbolic links are not resolved, so a link and its target count as two files.
QString canonicalKey(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

// Start-up reads the configuration before the logger runs: such lines go to standard output.
template<unsigned LEVEL, typename... Args>
void report(const char *format, const Args &...args)
{
    if (Logger::isRunning())
        Logger::logFormatted<LEVEL>(format, args...);
    else
        Logger::printToCout(xprintF(format, args...));
}

// Writes the line to standard output first, because endStart shows its own text and then leaves
// the process.
[[noreturn]] void dataFolderMissing(const QString &path, const QString &reason)
{
    Logger::printToCout(xprintF("KelvoTesting::getAppPath, '$', $", path, reason));
    detail::endStart(detail::dataFolderText(path, reason));
}

QString defaultHeader()
{
    XCalendarUTC now;
    now.fromNow();
    return xprintF("Basic * Configuration of orvaneEngine / $ \n", application_name())
        + QStringLiteral("Initial * date:") + now.toString() + QStringLiteral(" (UTC)");
}

// On request, one line names the configuration being overwritten. Otherwise the old and new root
// names are shown, and oldName is empty when the file could not be read as a tree.
void printReplacement(const QString &file, bool onRequest, const QString &oldName)
{
    const QString stars(40, QLatin1Char('*'));
    Logger::printToCout(stars);
    Logger::printToCout(xprintF("****** FILE $", file));
    if (onRequest) {
        Logger::printToCout(
            xprintF("****** Congiguration '$' overwrite", OrvaneEngine::strConfigName));
    } else {
        Logger::printToCout(xprintF("****** OLD Congiguration '$' ", oldName));
        Logger::printToCout(xprintF("****** NEW Congiguration '$' ", OrvaneEngine::strConfigName));
    }
    Logger::printToCout(stars);
}

// The file's tree when it is one of ours, else null (with the name of a foreign root); why not
// in damage. Only a regular file within the bound is opened.
std::unique_ptr<XNode> readConfig(const QString &file, QString &damage)
{
    const StoredFile::State state = StoredFile::check(file, StoredFile::maxTreeBytes);
    if (state != StoredFile::Regular) {
        damage = StoredFile::reason(file, state, StoredFile::maxTreeBytes);
        report<ERROR>("KelvoTesting::getCreateNodeConfig, <<<$>>> $, no configuration", file,
                      damage);
        return nullptr;
    }
    // One creator serves all parses. The nodes it makes decide whether the dynamic_cast to
    // OrvaneEngine in getCreateNodeConfig can succeed.
    static const CreatorNodesOrvTest creator;
    std::unique_ptr<XNode> root(XNode::parseFile(file, &creator));
    if (!root)
        damage = QStringLiteral("does not read as settings");
    // A parsed tree is returned whatever its root is called; getCreateNodeConfig tests name and
    // type itself. damage is filled on the null paths and left alone otherwise.
    return root;
}

} // namespace

KelvoTesting::KelvoTesting(Kernel &kernel)
    : OrvTestFramework(kernel)
{ }

KelvoTesting::~KelvoTesting() = default;

// Hands out the stored function itself, so assigning through the reference changes what later
// default trees contain.
std::function<void(XNode *)> &KelvoTesting::actionsMapperGlobal()
{
    static std::function<void(XNode *)> mapper = writeDefaultActions;
    return mapper;
}

// Trees already built keep their actions. An empty function is accepted here, but
// createDefaultConfig then takes its nullPointerHandling branch.
void KelvoTesting::setActionsMapperGlobal(std::function<void(XNode *)> mapper)
{
    actionsMapperGlobal() = std::move(mapper);
}

// Makes getCreateNodeConfig pass over even a good settings file: it is moved aside like one in its
// first state, without a damage notice, and a default tree takes its place. Call it before the
// configuration is loaded.
void KelvoTesting::setAlwaysDefaultConfig()
{
    flagAlwaysDefaultConfig = true;
}

// Returns a folder that exists or does not return at all. The home check comes first, since
// without a home there is no sensible location to ask for; makeFolderPath answers with an empty
// string on success and a reason otherwise.
QString KelvoTesting::getAppPath()
{
    if (detail::homeMissing())
        detail::endStart(detail::noHomeText());
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DataLocation);
    const QString refused = makeFolderPath(path);
    if (!refused.isEmpty())
        dataFolderMissing(path, refused);
    return path;
}

QString KelvoTesting::getAppConfigPath()
{
    return getAppPath() + QLatin1Char('/') + application_name() + QStringLiteral("-config.xml");
}

// The caller owns the returned tree. Nothing is written to disk here, but an empty configFile
// leads to getAppPath, which may create the data folder or end the program.
OrvaneEngine *KelvoTesting::createDefaultConfig(const QString &configFile)
{
    // Calling an empty std::function throws std::bad_function_call, so the mapper is tested before
    // the tree is allocated.
    if (!actionsMapperGlobal())
        nullPointerHandling(__FILE__, __LINE__,
                            QStringLiteral("KelvoTesting::actionsMapperGlobal == NULL"));
    auto *root = new OrvaneEngine;
    root->setType(OrvaneEngine::strType);
    root->setName(OrvaneEngine::strConfigName);
    root->setVersionNumber(OrvVersion::getVersionNumber());
    // A percentage: runStandard divides it by 100.0, so the default 100 reaches Qt as scale factor
    // 1.
    root->set_font_scale(100);

    XNode *app = root->createNode(application_name(), QString(), nullptr);

    XNode *font = app->createNode(QStringLiteral("MonoFontEverywhere"), QString(), nullptr);
    font->setString(QStringLiteral("monoFont"), QStringLiteral("widget Code Pro"));
    font->setString(QStringLiteral("size"), QStringLiteral("10"));
    font->setBool(QStringLiteral("antialias"), true);
    // The font values are stored in the tree although the node is disabled.
    font->setEnabled(false);

    XNode *logger = app->createNode(QStringLiteral("Logger"), QString(), nullptr);
    logger->setUInt(QStringLiteral("BitMask"), 8190);
    logger->createNode(QStringLiteral("AppenderTerminal"), QString(), nullptr)->setEnabled(true);
    XNode *file = logger->createNode(QStringLiteral("AppenderFile"), QString(), nullptr);
    file->setEnabled(false);
    // The log goes beside the configuration: before the application object exists the data
    // location is not yet the program's own folder. The save makes that folder.
    const QString dir = configFile.isEmpty() ? getAppPath() : QFileInfo(configFile).absolutePath();
    file->setString(QStringLiteral("dir"), dir);
    file->setString(QStringLiteral("file"),
                    QStringLiteral("log-") + application_name() + QStringLiteral(".txt"));
    file->setULong(QStringLiteral("maxLen"), 0);

    actionsMapperGlobal()(app->createNode(QStringLiteral("ActionsGlobal"), QString(), nullptr));
    return root;
}

// Returns false both for a file kept untouched and for a failed write, but only the failed write
// raises the saveFailed notice. The lock covers just the lookup, so it is not held while the file
// is written.
bool KelvoTesting::saveConfigTree(const XNode &root, const QString &file, const QString &comment)
{
    {
        XMutexLocker lock(&keptFilesMutex());
        if (keptFiles().count(canonicalKey(file))) {
            report<ERROR>("KelvoTesting::saveConfigTree, <<<$>>> not written: it could not be "
                          "moved aside, this run works on the default settings",
                          file);
            return false;
        }
    }
    if (root.saveNodeToXml(file, comment))
        return true;
    // The error text is fetched directly after the failed save, before another save could replace
    // it.
    XFileNotices::saveFailed(file, lastSaveError());
    return false;
}

// The caller owns the returned tree; the second parameter is ignored. A file is used as it is when
// its root has the right name and type, it has left its initial state, and neither ORV_NEW_CONFIG
// nor setAlwaysDefaultConfig asks for defaults. In the remaining cases the run gets a default
// tree.
OrvaneEngine *KelvoTesting::getCreateNodeConfig(const QString &file, const QString &)
{
    const bool newConfig = isEnv(envNewConfig);
    // QFileInfo::exists follows links and is false for a link whose target is gone. The second
    // test catches that case, so a dangling link is also dealt with before the new file is saved.
    const bool exists = QFileInfo::exists(file) || QFileInfo(file).isSymLink();
    bool keepFile = false;

    // isDir follows links too, so a link to a folder ends here. The folder stays where it is, and
    // keepFile prevents a save to its path.
    if (exists && QFileInfo(file).isDir()) {
        keepFile = true;
        report<ERROR>("KelvoTesting::getCreateNodeConfig, <<<$>>> is a folder: this run works on "
                      "the default settings",
                      file);
        XFileNotices::setAside(file, QString(), QStringLiteral("is a folder"));
    } else if (exists) {
        QString damage;
        std::unique_ptr<XNode> root = readConfig(file, damage);
        // Both the root's name and its dynamic type must match. The static_casts below rely on
        // this test.
        const bool ours = root && root->isName(OrvaneEngine::strConfigName)
            && dynamic_cast<OrvaneEngine *>(root.get());
        if (ours && !newConfig) {
            // A file still in its initial state is not reused but replaced, so it is rebuilt from
            // the current defaults. On the return path release() hands the tree to the caller.
            const auto *engine = static_cast<OrvaneEngine *>(root.get());
            if (!engine->is_initial_state() && !flagAlwaysDefaultConfig)
                return static_cast<OrvaneEngine *>(root.release());
        } else {
            // Reached for a replacement on request, or for a file that is unreadable or foreign.
            // An unreadable file keeps the damage text from readConfig; a tree with a foreign root
            // gets its text here.
            printReplacement(file, newConfig, root ? root->getName() : QString());
            if (root && !ours)
                damage = QStringLiteral("holds no settings of this program");
        }
        root.reset();
        // Replacing on request, or a file still in its first state, is no damage to tell.
        if (newConfig)
            damage.clear();

        // An empty result means the move failed. The file is then kept, and its path is recorded
        // below so that later saves in this run refuse it too.
        const QString backup = detail::moveConfigAside(file, backupsKept);
        if (backup.isEmpty()) {
            keepFile = true;
            report<ERROR>("KelvoTesting::getCreateNodeConfig, <<<$>>> cannot be moved aside: "
                          "this run works on the default settings and leaves the file as it is",
                          file);
        } else {
            report<WARNING>("KelvoTesting::getCreateNodeConfig, <<<$>>> moved aside to <<<$>>>",
                            file, backup);
        }
        // backup may be empty here, when a damaged file could not be moved.
        if (!damage.isEmpty())
            XFileNotices::setAside(file, backup, damage);
    }
    // Removing the variable lets a later call in this process load the file normally instead of
    // replacing it again; child processes do not inherit the request either.
    if (newConfig)
        qunsetenv(envNewConfig.toLatin1().constData()); // asked once, done once

    OrvaneEngine *tree = createDefaultConfig(file);
    if (!tree)
        return nullptr;
    {
        // This has to happen before the save, because saveConfigTree consults the set. An entry
        // left from an earlier call must be erased, or the save below would be refused although
        // the path is now free.
        XMutexLocker lock(&keptFilesMutex());
        if (keepFile)
            keptFiles().insert(canonicalKey(file));
        else
            keptFiles().erase(canonicalKey(file));
    }
    if (!keepFile) {
        // A failed save does not stop the start: the tree is returned all the same and the run
        // goes on with it in memory.
        const bool saved = saveConfigTree(*tree, file, defaultHeader());
        if (saved && hasEnv(QStringLiteral("CONSOLEONLY")))
            Logger::printToCout(
                xprintF("Basic Config of '$' saved at '$'", application_name(), file));
    }
    // Recorded as a tree read from the file records it: the configuration folder is known on the
    // first run too.
    tree->setFile(QFileInfo(file).absoluteFilePath());
    return tree;
}

} // namespace orv
