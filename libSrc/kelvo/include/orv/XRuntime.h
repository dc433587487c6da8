#pragma once

#include <orv/kelvo_export.h>

#include <orv/Abstract_ORV_Program.h>

#include <QColor>
#include <QDir>
#include <QMutex>
#include <QString>

#include <functional>

namespace orv {

class LogMessage;
class TraditionalArgs;

// The entry object of a GUI program: initialises the base and the GUI library, and shows the
// help in a box (or on the console with CONSOLEONLY, or where there is no display).
class ORV_KELVO_EXPORT XProgramGUI : public Abstract_ORV_Program
{
public:
    ~XProgramGUI() override;
    bool init(int argc, char **argv, char **envp) override;
    void showProgramHelp(int argc, char **argv, char **envp, const char *help) override;

protected:
    XProgramGUI();
};

// The GUI program entry: a program's main returns runStandard. It fixes the configuration folder
// and Qt's scale factor before any application object exists, answers "--HELP" (exit code 20)
// and hands over to the runner, whose result is the exit code.
class ORV_KELVO_EXPORT XRuntime : public XProgramGUI
{
public:
    using MessageVisualisation = std::function<bool(const LogMessage *, QColor, QColor)>;

    ~XRuntime() override;
    XRuntime(const XRuntime &) = delete;
    XRuntime &operator=(const XRuntime &) = delete;

    static int runStandard(int argc, char **argv, char **envp, const QString &company,
                           const QString &mainMethod, const char *help);
    // The same without the configuration folder and the scale factor.
    static int runStandard(const TraditionalArgs &args, const QString &company,
                           const QString &mainMethod, const char *help);
    // Sets ORVTESTING, so the command line chooses the program.
    static int runStandardTest(int argc, char **argv, char **envp, const QString &company,
                               const char *help);
    static int runStandardTest(const TraditionalArgs &args, const QString &company,
                               const char *help);

    // The first call names the company; later calls return the same object.
    static XRuntime &getInstance(const QString &company);
    using XProgramGUI::init;
    bool init(int argc, char **argv, char **envp, const QString &mainMethod);
    int mainMethod(int argc, char **argv, char **envp) override;

    // The configuration folder; empty until runStandard set it.
    static QDir dir_config();

    // A hook of the log window that shows single messages in the program's own way.
    static void set_log_Message_Visualisation(MessageVisualisation hook);
    static MessageVisualisation get_log_Message_Visualisation();
    static bool has_extra_Message_Visualisation();

    // The usage text shown when the program gives none.
    static const char *builtInHelp(const QString &mainMethod);

    // Where the built-in usage text is made; built at load.
    static char helpBuffer[16384];

private:
    explicit XRuntime(const QString &company);

    static MessageVisualisation logMsgVisualisation;
    static QDir dirConfig;
    static QMutex visualisationMutex;
    static QDir get_config_path(const QString &company);
    static QString get_config_file(const QString &company);
};

// The GUI library's one-time set-up.
class ORV_KELVO_EXPORT XLibKelvo
{
public:
    static void iniLibrary(int argc, char **argv, char **envp);
    static bool flagInitialized;
};

} // namespace orv
