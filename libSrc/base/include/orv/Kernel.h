#pragma once

#include <orv/base_export.h>

#include <orv/ArgsEnv.h>
#include <orv/CommandLine.h>

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

class QEvent;
class QObject;

namespace orv {
class XMem;
class XTree;
} // namespace orv

namespace orv {

// Program, command and keys of a kernel's command line as a value.
struct ORV_BASE_EXPORT StartTestParameter
{
    QString program;
    QString command;
    std::vector<CommandLineItem> items;

    void show(int indent) const;
};

// The process object of a framework program: its parsed command line plus the process-wide facts
// (arguments as the framework sees them, a copy of arguments and environment, main thread,
// company name, reboot request).
class ORV_BASE_EXPORT Kernel : public CommandLine
{
public:
    // With insertPlaceHolder, "PlaceHolder" becomes the command and argc grows by one.
    Kernel(int &argc, char **argv, char **envp, bool insertPlaceHolder);
    ~Kernel() override;
    Kernel(const Kernel &) = delete;
    Kernel &operator=(const Kernel &) = delete;

    virtual QString toString() = 0;
    virtual int execute();
    virtual QString getApplicationPath();
    virtual void quit();

    // The kernel built last; only while it lives.
    static Kernel &kernel();
    static QString theTestName();
    QString testName() const { return getCommand(); }

    static unsigned getMainThreadID();
    static ArgsEnv &getArgsEnv();
    static void setArgsEnv(const ArgsEnv &a);
    static QString companyName();
    static void setCompanyName(const QString &name);

    static bool isRebootProgram();
    static void setRebootProgram(bool on);
    // Replaces the process with a new start of the program; returns only when that failed.
    static void rebootProgram();

    static bool is_debug_kernel_events();
    static void set_debug_kernel_events(bool on);

    // Runs fu in the GUI thread: queued from other threads, at once (wait 0) or from a timer in
    // the GUI thread itself.
    static void runInGui(std::function<void()> fu, unsigned long long msWait);
    // Hands the block to fu in the GUI thread; the block is moved, never copied.
    static void move_mem_to_main_thread(XMem &&mem, std::function<void(XMem &&)> fu);
    static void move_tree_to_main_thread(XTree &&tree, std::function<void(XTree &&)> fu);

    StartTestParameter getStartTestParameter() const;
    void show(unsigned indent) const;
    void showArgcArgv(unsigned indent) const;

    static int argc;
    static char **argv;
    static unsigned mainThreadID;
    static Kernel *_kernel;
    static std::atomic<bool> atomicFlagReboot;

protected:
    static QString getOrganization();
    static void setOrganization(const QString &name);
    // The kernel-event hook of the application's notify; always true.
    bool filterOrvEvents(QObject *receiver, QEvent *event);
};

// The console kernel: a Qt core application plus the kernel.
class ORV_BASE_EXPORT KernelTerminal : public QCoreApplication, public Kernel
{
public:
    KernelTerminal(int &argc, char **argv, char **envp, bool insertPlaceHolder);
    ~KernelTerminal() override;

    QString toString() override;
    int execute() override;
    void quit() override;
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace orv
