/*
 * Wraps functions that need a graphical kernel so that they can be run through the general test
 * interface, which passes a plain Kernel. At run time the kernel is cast to KernelGUI; if it is of
 * another kind, the function is not called and a fixed code is returned. A TestGuiContext without
 * a GUI function falls back to its base class, while a KelvoTest without one returns -1.
 */
#include <orv/TestGuiContext.h>

#include <orv/KernelGUI.h>
#include <orv/Logger.h>

namespace orv {

namespace {

// Returned in place of the entry's own result when the kernel is not a KernelGUI; an entry that
// returns 3 itself cannot be told apart from this.
constexpr int notAGuiKernel = 3;

// The GUI entry as a plain kernel entry too, so the entry counts as one wherever a registry entry
// is asked whether it has something to run (the regression batches ask).
std::function<int(Kernel &)> asKernelEntry(const TestGuiContext::GuiEntry &entry)
{
    // An empty entry must stay an empty function: a lambda around it would count as something to
    // run. The lambda below holds its own copy of the entry.
    if (!entry)
        return {};
    return [entry](Kernel &kernel) {
        auto *gui = dynamic_cast<KernelGUI *>(&kernel);
        return gui ? entry(*gui) : notAGuiKernel;
    };
}

} // namespace

TestGuiContext::TestGuiContext() = default;

// The entry is stored twice: wrapped in the base class for code that asks there, and directly in
// guiEntry, which exec calls. Such a context is registered with basicTest set to true.
TestGuiContext::TestGuiContext(const GuiEntry &entry, const QString &name,
                               const QString &description)
    : TestContext(asKernelEntry(entry), name, description, true)
    , guiEntry(entry)
{ }

// Like the other constructors without a GuiEntry, this leaves guiEntry empty, so exec passes the
// call to TestContext::exec.
TestGuiContext::TestGuiContext(const std::function<int(Kernel &)> &fn, const QString &name,
                               const QString &description, bool basicTest)
    : TestContext(fn, name, description, basicTest)
{ }

TestGuiContext::TestGuiContext(const std::function<int(int, char **)> &fn, const QString &name,
                               const QString &description, bool basicTest)
    : TestContext(fn, name, description, basicTest)
{ }

TestGuiContext::TestGuiContext(const std::function<int()> &fn, const QString &name,
                               const QString &description, bool basicTest)
    : TestContext(fn, name, description, basicTest)
{ }

TestGuiContext::TestGuiContext(FullTest *test, const QString &name, const QString &description,
                               bool basicTest)
    : TestContext(test, name, description, basicTest)
{ }

TestGuiContext::~TestGuiContext() = default;

int TestGuiContext::exec(Kernel &kernel)
{
    if (!guiEntry)
        return TestContext::exec(kernel);
    auto *gui = dynamic_cast<KernelGUI *>(&kernel);
    return gui ? guiEntry(*gui) : notAGuiKernel;
}

TestGuiContextAdder::TestGuiContextAdder(const TestGuiContext::GuiEntry &entry, const QString &name,
                                         const QString &description)
{
    addTestContext(name, new TestGuiContext(entry, name, description));
}

KelvoTest::KelvoTest(TestGuiContext::GuiEntry entry)
    : guiEntry(std::move(entry))
{ }

KelvoTest::~KelvoTest() = default;

// The log line is written before the entry is checked, so it appears even when the result is -1.
int KelvoTest::exec(Kernel &kernel)
{
    Logger::logFormatted<TEST>("aha - XTest");
    if (!guiEntry)
        return -1;
    auto *gui = dynamic_cast<KernelGUI *>(&kernel);
    return gui ? guiEntry(*gui) : notAGuiKernel;
}

} // namespace orv
