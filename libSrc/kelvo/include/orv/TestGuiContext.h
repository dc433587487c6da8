#pragma once

#include <orv/kelvo_export.h>

#include <orv/TestContext.h>

#include <QString>

#include <functional>

namespace orv {

class Kernel;
class KernelGUI;

// A registry entry whose program takes the GUI kernel. Without a GUI entry it is a plain entry.
class ORV_KELVO_EXPORT TestGuiContext : public TestContext
{
public:
    using GuiEntry = std::function<int(KernelGUI &)>;

    TestGuiContext();
    TestGuiContext(const GuiEntry &entry, const QString &name, const QString &description);
    TestGuiContext(const std::function<int(Kernel &)> &fn, const QString &name,
                   const QString &description, bool basicTest);
    TestGuiContext(const std::function<int(int, char **)> &fn, const QString &name,
                   const QString &description, bool basicTest);
    TestGuiContext(const std::function<int()> &fn, const QString &name, const QString &description,
                   bool basicTest);
    TestGuiContext(FullTest *test, const QString &name, const QString &description, bool basicTest);
    ~TestGuiContext() override;

    // The GUI entry with the GUI kernel; 3 when kernel is no GUI kernel.
    int exec(Kernel &kernel) override;

private:
    GuiEntry guiEntry;
};

// Registers a GUI program under its name, usually from a static object before main.
class ORV_KELVO_EXPORT TestGuiContextAdder : public TestContextAdder
{
public:
    TestGuiContextAdder(const TestGuiContext::GuiEntry &entry, const QString &name,
                        const QString &description);
};

// A test object running a GUI entry.
class ORV_KELVO_EXPORT KelvoTest : public FullTest
{
public:
    explicit KelvoTest(TestGuiContext::GuiEntry entry);
    KelvoTest(const KelvoTest &) = default;
    KelvoTest(KelvoTest &&) = default;
    KelvoTest &operator=(const KelvoTest &) = default;
    KelvoTest &operator=(KelvoTest &&) = default;
    ~KelvoTest() override;

    // The entry with the GUI kernel; 3 when kernel is no GUI kernel, -1 without an entry.
    int exec(Kernel &kernel) override;

private:
    TestGuiContext::GuiEntry guiEntry;
};

} // namespace orv
