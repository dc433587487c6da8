#pragma once

#include <orv/kelvo_export.h>

#include <orv/OrvTestFramework.h>
#include <orv/XAtomic.h>

#include <QString>
#include <QStringList>

#include <functional>

namespace orv {

class Kernel;
class KernelGUI;
class OrvaneEngine;
class XNode;

// The GUI programs' runner and their configuration file: reading it, replacing it by the default
// tree when it is missing, damaged, foreign or replacement was asked for, and writing it.
class ORV_KELVO_EXPORT KelvoTesting : public OrvTestFramework
{
public:
    explicit KelvoTesting(Kernel &kernel);
    ~KelvoTesting() override;

    // The whole run: GUI kernel, configuration, logger, the registered program, the settings
    // written back after a good end, the report; the result is the exit code.
    static int mainTest(int argc, char **argv, char **envp, bool askConfigInfo,
                        const QStringList &headerLines);
    static int mainTest(KernelGUI &kernel, bool askConfigInfo, const QStringList &headerLines);
    // The run without windows; no configuration is written.
    static int mainTestConsole(KernelGUI &kernel, bool, const QStringList &);
    // Installs the log outputs the logger node asks for and starts the logger; false when the
    // logger did not start.
    static bool setupLogger(KelvoTesting &framework, XNode *loggerNode,
                            const QStringList &headerLines);
    // Writes the style and debug settings into the configuration file now; false (with an ERROR
    // line) when nothing was saved.
    static bool saveConfig();
    // Writes the running program's configuration tree, with the framework's settings, into its
    // file now (through a temporary file and a rename); false when it was not saved, the failure
    // recorded for XFileNotices.
    static bool saveRunningConfig();

    // The tree of the file, or the default tree written into it. A file that is replaced is moved
    // aside first ("<file>.bak-<yyyyMMdd-hhmmss>", the three newest kept); when that fails the
    // default tree stays in memory and the file is never written in this run. The name is not
    // used.
    static OrvaneEngine *getCreateNodeConfig(const QString &file, const QString &name);
    // A new default tree (owned by the caller); the log folder is the folder of configFile, or the
    // program's data folder when none is given.
    static OrvaneEngine *createDefaultConfig(const QString &configFile = QString());
    // Writes a configuration tree with its header comment; refused with an ERROR line for a file
    // that could not be moved aside in this run. A write that fails is recorded for
    // XFileNotices.
    static bool saveConfigTree(const XNode &root, const QString &file, const QString &comment);
    // The program's data folder, created when missing.
    static QString getAppPath();
    static QString getAppConfigPath();
    static void setActionsMapperGlobal(std::function<void(XNode *)> mapper);
    static void setAlwaysDefaultConfig();

    // The backups of a configuration file kept beside it.
    static constexpr int backupsKept = 3;

protected:
    // The program's node of a configuration tree, set on the GUI kernel for as long as it lives.
    class ProgramNode;

    // Fills the "ActionsGlobal" node of a new default tree.
    static std::function<void(XNode *)> &actionsMapperGlobal();
    static XAtomic<bool> flagAlwaysDefaultConfig;
};

} // namespace orv
