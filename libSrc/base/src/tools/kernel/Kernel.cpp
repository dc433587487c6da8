/*
 * Keeps the process-wide state of a program in statics: the argument vector, the current kernel,
 * the main thread's id and a reboot flag. Constructing a kernel fills them, and its destructor
 * clears the pointers that still lead to it. KernelTerminal joins this to QCoreApplication, whose
 * event loop it runs and whose events it shows to KernelEvents before Qt delivers them. Objects
 * meant for the main thread are handed over at once if the caller is already there, and otherwise
 * travel as a posted event.
 */
#include <orv/Kernel.h>

#include <orv/GuiThread.h>
#include <orv/KernelEvents.h>
#include <orv/Logger.h>
#include <orv/XMem.h>
#include <orv/XTree.h>
#include <orv/XWorker.h>

#include <QCoreApplication>

#include <memory>

namespace orv {

int Kernel::argc = 0;
char **Kernel::argv = nullptr;
// Zero until a kernel is constructed; the constructor stores the id of the thread it runs on, so a
// kernel must be built on the main thread.
unsigned Kernel::mainThreadID = 0;
Kernel *Kernel::_kernel = nullptr;
// Setting this flag restarts nothing by itself, and rebootProgram() does not read it.
std::atomic<bool> Kernel::atomicFlagReboot {false};

namespace {

QString &companyNameStore()
{
    static QString name = QStringLiteral("orvaneEngine");
    return name;
}

// Argument vectors with the placeholder stay valid for the whole process: Kernel::argv may point
// into any of them.
std::vector<std::unique_ptr<char *[]>> &placeHolderVectors() {
    // Growth of the outer vector moves the unique_ptrs, not the arrays they own, so pointers
    // handed out earlier still hold.
    static std::vector<std::unique_ptr<char *[]>> vectors;
    return vectors;
}

char placeHolderText[] = "PlaceHolder";

} // namespace

void StartTestParameter::show(int indent) const
{
    // A negative indent counts as 0; cast directly it would wrap to a huge unsigned width.
    const unsigned in = indent < 0 ? 0u : static_cast<unsigned>(indent);
    Logger::logFormatted<DEBUG>(in, "program: '$'", program);
    Logger::logFormatted<DEBUG>(in, "command: '$'", command);
    for (const CommandLineItem &item : items)
        Logger::logFormatted<DEBUG>(in + 4, "$: '$'", item.key, item.value);
}

// With insertPlaceHolder a second vector is built that has the placeholder right after the program
// name: {prog, a, b} with count 3 becomes {prog, PlaceHolder, a, b, nullptr} with count 4. The
// strings themselves are not copied, so they must stay valid as long as argv is used.
Kernel::Kernel(int &count, char **args, char **envp, bool insertPlaceHolder)
{
    if (insertPlaceHolder) {
        const int n = count < 0 ? 0 : count;
        std::unique_ptr<char *[]> vector(new char *[n + 2]);
        vector[0] = n > 0 ? args[0] : nullptr;
        vector[1] = placeHolderText;
        for (int i = 1; i < n; ++i)
            vector[i + 1] = args[i];
        vector[n + 1] = nullptr;
        args = vector.get();
        placeHolderVectors().push_back(std::move(vector));
        count = n + 1;
    }
    argc = count;
    argv = args;
    // A kernel already stored here is kept when a later one is constructed, whereas _kernel below
    // is replaced.
    if (!cmdMain)
        cmdMain = this;
    fromMain(argc, argv);
    getArgsEnv().fromMain(argc, argv, envp);
    mainThreadID = getCurrentThreadID();
    _kernel = this;
    QCoreApplication::setOrganizationName(companyName());
}

Kernel::~Kernel()
{
    // Nothing may reach a destroyed kernel through the statics.
    if (_kernel == this)
        _kernel = nullptr;
    if (cmdMain == this)
        cmdMain = nullptr;
}

int Kernel::execute()
{
    return 0;
}

QString Kernel::getApplicationPath()
{
    return QCoreApplication::applicationDirPath();
}

void Kernel::quit() { }

Kernel &Kernel::kernel()
{
    return *_kernel;
}

QString Kernel::theTestName()
{
    return _kernel ? _kernel->getCommand() : QString();
}

unsigned Kernel::getMainThreadID()
{
    return mainThreadID;
}

ArgsEnv &Kernel::getArgsEnv()
{
    static ArgsEnv argsEnv;
    return argsEnv;
}

void Kernel::setArgsEnv(const ArgsEnv &a)
{
    getArgsEnv() = a;
}

QString Kernel::companyName()
{
    return companyNameStore();
}

// Once Qt has an organization name, a change here no longer reaches getOrganization(), which turns
// to this store only while Qt's name is empty.
void Kernel::setCompanyName(const QString &name)
{
    companyNameStore() = name;
}

QString Kernel::getOrganization()
{
    if (QCoreApplication::organizationName().isEmpty())
        QCoreApplication::setOrganizationName(companyNameStore());
    return QCoreApplication::organizationName();
}

void Kernel::setOrganization(const QString &name)
{
    QCoreApplication::setOrganizationName(name);
}

bool Kernel::isRebootProgram()
{
    return atomicFlagReboot.load();
}

void Kernel::setRebootProgram(bool on)
{
    atomicFlagReboot.store(on);
}

void Kernel::rebootProgram()
{
    getArgsEnv().restartProgram();
}

bool Kernel::is_debug_kernel_events()
{
    return KernelEvents::isDebug();
}

void Kernel::set_debug_kernel_events(bool on)
{
    KernelEvents::setDebug(on);
}

void Kernel::runInGui(std::function<void()> fu, unsigned long long msWait)
{
    KernelEvents::runInGui(std::move(fu), msWait);
}

namespace {

// The object is taken over in both roads, so the caller's one is empty afterwards.
template<typename T>
void moveToMainThread(T &&object, std::function<void(T &&)> fu, const char *guiText,
                      const char *otherText)
{
    if (qt::is_Gui_Thread()) {
        if (KernelEvents::isDebug())
            Logger::logFormatted<DEBUG>(guiText);
        // Taken out of the caller's object even when fu is empty; the content is then destroyed at
        // the return.
        T taken(std::move(object));
        if (fu)
            fu(std::move(taken));
        return;
    }
    if (KernelEvents::isDebug())
        Logger::logFormatted<DEBUG>(otherText, getCurrentThreadID());
    // The event carries both the object and fu, so it does not refer to the caller's variables
    // after the return.
    KernelEvents::post(new OrvKernelEvent<T>(std::move(object), std::move(fu)));
}

} // namespace

void Kernel::move_mem_to_main_thread(XMem &&mem, std::function<void(XMem &&)> fu)
{
    Logger::logFormatted<DEBUG>("Kernel::move_mem_to_main_thread**************+");
    Logger::logFormatted<DEBUG>("Kernel::move_mem_to_main_thread**************+*");
    Logger::logFormatted<DEBUG>("Kernel::move_mem_to_main_thread**************+**");
    moveToMainThread(std::move(mem), std::move(fu), "Kernel::move_mem_to_main_thread - GUI thread",
                     "Kernel::move_mem_to_main_thread - OTHER thread:$");
}

void Kernel::move_tree_to_main_thread(XTree &&tree, std::function<void(XTree &&)> fu)
{
    moveToMainThread(std::move(tree), std::move(fu),
                     "Kernel::move_tree_to_main_thread - GUI thread",
                     "Kernel::move_tree_to_main_thread - OTHER thread:$");
}

bool Kernel::filterOrvEvents(QObject *receiver, QEvent *event)
{
    return KernelEvents::filterOrvEvents(receiver, event);
}

StartTestParameter Kernel::getStartTestParameter() const
{
    return StartTestParameter {getProgram(), getCommand(), getItems()};
}

void Kernel::show(unsigned indent) const
{
    Logger::logFormatted<DEBUG>(indent, "Kernel");
}

void Kernel::showArgcArgv(unsigned indent) const
{
    Logger::logFormatted<DEBUG>(indent, "argc:$", argc);
    for (int i = 0; i < argc; ++i)
        Logger::logFormatted<DEBUG>(indent + 4, "argv[$] = '$'", i, argv[i]);
}

KernelTerminal::KernelTerminal(int &count, char **args, char **envp, bool insertPlaceHolder)
    : QCoreApplication(count, args)
    , Kernel(count, args, envp, insertPlaceHolder)
{
    mainThreadID = getCurrentThreadID();
}

KernelTerminal::~KernelTerminal() = default;

QString KernelTerminal::toString()
{
    return QStringLiteral("KernelTerminal");
}

int KernelTerminal::execute()
{
    return QCoreApplication::exec();
}

void KernelTerminal::quit()
{
    // The loop to be ended runs in the GUI thread, so a call from another thread is passed over to
    // it.
    qt::run_in_Gui_Thread([] { QCoreApplication::quit(); }, 0);
}

bool KernelTerminal::notify(QObject *receiver, QEvent *event)
{
    // The filter's answer is not used: Qt gets the event as well, whatever the filter returns.
    filterOrvEvents(receiver, event);
    return QCoreApplication::notify(receiver, event);
}

} // namespace orv
