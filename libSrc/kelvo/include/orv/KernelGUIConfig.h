#pragma once

#include <orv/kelvo_export.h>

#include <QString>

#include <functional>

namespace orv {

class KernelGUI;

// The process-wide settings and hooks of the GUI start-up; a program sets the hooks in main
// before it calls the entry.
class ORV_KELVO_EXPORT KernelGUIConfig
{
public:
    KernelGUIConfig() = delete;

    // From the environment variable "CONSOLEONLY": no window, the console run.
    static bool flagConsoleOnly;
    // From "ORVTESTING": the command line chooses the program.
    static bool flagTesting;
    static bool flagWindowsConsole;
    // From the command-line keys "logExit" and "logQuit": extra buttons of the log window.
    static bool flagLoggerExit;
    static bool flagLoggerApplicationQuit;
    // The program an ordinary start runs ("app" for the application).
    static QString mainMethod;

    // Right after the GUI kernel exists.
    static std::function<bool(KernelGUI &)> extraInitialization;
    // The configuration question after the logger starts.
    static std::function<bool()> askShowConfigInfo;
    // The program's language set-up, once its configuration node is known.
    static std::function<bool(KernelGUI &)> lang_ini;
    // Before the command is looked up; a non-zero answer ends the run with it.
    static std::function<int(KernelGUI &)> callBackBeforeTest;
    // A request to end from the desktop or the terminal (SIGTERM, SIGHUP, SIGINT): the program
    // ends as its own quit ends it, without questions. Unset: the event loop ends with 0.
    static std::function<void()> quitOnSignal;
    // Set by such a request: nobody is there to answer a box from then on (boxes print), and no
    // event loop starts again.
    static bool flagQuitBySignal;
    // Cleared by a run that must leave every stored file as it found it (a second instance):
    // the settings are then not written at its end.
    static bool flagSaveAtEnd;
};

} // namespace orv
