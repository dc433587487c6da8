#pragma once

#include <orv/XMainWindow.h>
#include <orv/XTimeSlot.h>
#include <orv/kelvo_export.h>

#include <QString>

namespace orv {

class KernelGUI;
class XNode;

// The main window of registered programs and tests. Set up the standard way, its title is the
// command, Esc closes it, its bounds live in the program's node below "Testing", its help points
// at the compiled-in pages and the global action keys apply. The time statistics record how long
// it took to appear.
class ORV_KELVO_EXPORT XTestWindow : public XMainWindow
{
    Q_OBJECT

public:
    // Without parent, set up the standard way with a node.
    explicit XTestWindow(KernelGUI &kernel);
    XTestWindow(QWidget *parent, Qt::WindowFlags flags);
    ~XTestWindow() override;

    virtual void setTestingStandard(KernelGUI &kernel, bool withNode, const QString &windowName,
                                    bool closeOnEscape, const QString &testName);
    // "command argument".
    virtual void setTestTitleArgument(const QString &argument);
    XNode *getNodeTest() { return nodeTest; }

    void aboutProgram() override;
    QString orvType() override;

private:
    void startTimeSlot();

    XNode *nodeTest = nullptr;
    XTimeSlot timeSlot;
};

} // namespace orv
