/*
 * Sets up the main window of a test program: its title, close key, help page and configuration
 * nodes, and times how long it takes to appear. The constructor taking a kernel does all of this
 * itself. A window made with the parent constructor only starts the timing and needs its own call
 * to setTestingStandard().
 */
#include <orv/XTestWindow.h>

#include <orv/DiaAbout.h>
#include <orv/Kernel.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/XBrowserWindow.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

namespace orv {

XTestWindow::XTestWindow(KernelGUI &kernel)
    : XMainWindow()
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XTestWindow::XTestWindow");
    setTestingStandard(kernel, true, QString(), true, QString());
    startTimeSlot();
}

XTestWindow::XTestWindow(QWidget *parent, Qt::WindowFlags flags)
    : XMainWindow(parent, flags)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XTestWindow::XTestWindow");
    startTimeSlot();
}

XTestWindow::~XTestWindow()
{
    if (XTools::isDebug())
        Logger::logFormatted<DESTRUCT>("XTestWindow::~XTestWindow");
}

void XTestWindow::startTimeSlot()
{
    timeSlot = XTimeStats::start_slot(QStringLiteral("XMainWindow::XTestWindow"));
    // The slot runs from the end of the constructor to the first showing. The handler uses
    // timeSlot through this, so timeSlot is assigned before the handler is registered.
    listenerFirstShown += [this](unsigned long long) {
        timeSlot->stop();
        timeSlot->setMessageEnd(QStringLiteral("appeared"));
        timeSlot->setType_GUI();
    };
}

void XTestWindow::setTestingStandard(KernelGUI &kernel, bool withNode, const QString &windowName,
                                     bool closeOnEscape, const QString &testName)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XTestWindow::setTestingStandard");
    if (closeOnEscape)
        setCloseOnKeyEscape();
    setTitle(kernel.getCommand());
    if (withNode) {
        // nodeTest is set first because the window's configuration node is requested with it.
        // Without withNode neither call is made and nodeTest keeps its value.
        nodeTest = kernel.getCreateNodeTest(testName);
        getCreateNodeConfigWin(nodeTest, QStringLiteral("Window"), windowName);
    }
    setHtmlHelpPage(QStringLiteral(":res/html/index.html"),
                    QStringLiteral(":/res/html/index.html"));
    remapActionKeys();
}

void XTestWindow::setTestTitleArgument(const QString &argument)
{
    // Replaces the whole title, so call it after setTestingStandard(), which would overwrite it
    // with the kernel's command.
    setTitle(Kernel::theTestName() + QLatin1Char(' ') + argument);
}

void XTestWindow::aboutProgram()
{
    // From now on about boxes get an "OK" button.
    DiaAbout::atomicFlagCloseButton.store(true);
    XBrowserWindow::showHelp(this, QStringLiteral(":/res/html/about.html"),
                             QStringLiteral(":/res/html/index.html"), QStringLiteral("About"),
                             XBrowserWindow::BUTTONS_OK, true);
}

QString XTestWindow::orvType()
{
    return QStringLiteral("XTestWindow");
}

} // namespace orv
