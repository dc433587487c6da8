/*
 * Joins QDialog with AbstractWindow and turns its signals and events into listener calls. Events
 * first pass propagateEvent() and reach QDialog's handlers only when not taken there. Showing the
 * dialog leads to afterShownEvent(), which reports the show and sets the focus; ending it runs
 * QDialog's part, then the cleanup hook, then listenerClose, where the bounds are stored. The
 * content sits in one main panel, which may be absent.
 */
#include <orv/XDialog.h>

#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/QtToString.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QMoveEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace orv {

XDialog::XDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , AbstractWindow(this)
    , XEventPropagation<XDialog>(this)
{
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("XDialog::XDialog");
    // The bounds are stored when the dialog ends, and only if it has a node to hold them.
    listenerClose += [this] {
        if (nodeWin)
            nodeWin->setString(QStringLiteral("bounds"), qt::toString(getBounds()));
    };
    // Direct connections run the listeners inside the emit, so they are finished before QDialog's
    // own accept, reject or done returns and the cleanup starts.
    connect(
        this, &QDialog::accepted, this, [this] { listenerAccepted.fire(); }, Qt::DirectConnection);
    connect(
        this, &QDialog::rejected, this, [this] { listenerRejected.fire(); }, Qt::DirectConnection);
    connect(
        this, &QDialog::finished, this, [this](int result) { listenerFinished.fire(result); },
        Qt::DirectConnection);
    // Takes the context help button out of the title bar and leaves the other window flags as they
    // are.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

XDialog::~XDialog()
{
    if (atomicFlagDebug.load())
        Logger::logFormatted<DESTRUCT>("XDialog::~XDialog");
}

QString XDialog::toString()
{
    return typeAndName();
}

// The cast selects the non-const overload; without it this method would call itself without end.
QString XDialog::toString() const
{
    return const_cast<XDialog *>(this)->toString();
}

QString XDialog::orvType()
{
    return QStringLiteral("XDialog");
}

// Call this once per dialog: QWidget::setLayout() does not replace a layout that is already set.
// The layout makes the dialog the panel's parent and lets it fill the dialog without margins.
XMainPanel *XDialog::create_main_panel(Qt::Orientation orientation)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XDialog::create_main_panel");
    panContent = new XMainPanel(orientation == Qt::Vertical);
    auto *layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panContent);
    setLayout(layout);
    return panContent;
}

// The panel is laid out first, so that adjustSize() works with its new size hint.
void XDialog::re_Layout()
{
    if (panContent)
        panContent->re_Layout(true);
    adjustSize();
}

void XDialog::refreshGUI()
{
    if (panContent)
        panContent->refreshGUI();
    else
        Logger::logFormatted<ERROR>(8u, "XDialog::refreshGUI , panContent == nullptr");
}

void XDialog::accept()
{
    QDialog::accept();
    cleanupBeforeFinalClose();
    listenerClose.fire();
}

void XDialog::reject()
{
    QDialog::reject();
    cleanupBeforeFinalClose();
    listenerClose.fire();
}

// By the time QDialog::done() returns, the dialog is hidden and its result set. Cleanup and
// listenerClose therefore meet a dialog that has already ended.
void XDialog::done(int result)
{
    QDialog::done(result);
    cleanupBeforeFinalClose();
    listenerClose.fire();
}

// Blocks in exec() until the dialog ends; expected is compared with the result code, such as
// QDialog::Accepted.
bool XDialog::isExecOK(int expected)
{
    return exec() == expected;
}

// A true from propagateEvent() ends the event here. QDialog then does not dispatch it, so handlers
// such as showEvent() below are not called for it.
bool XDialog::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QDialog::event(event);
}

void XDialog::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XDialog::moveEvent, posMemory:$", qt::toString(event->pos()));
    listenerMove.fire();
}

void XDialog::resizeEvent(QResizeEvent *event)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XDialog::resizeEvent, size:$", qt::toString(event->size()));
    listenerResize.fire();
    QDialog::resizeEvent(event);
}

void XDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    afterShownEvent();
}

void XDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    listenerHide.fire();
}

// Runs on every show, not just the first. The flag is set before listenerFirstShown fires, so a
// listener that shows the dialog again does not trigger it twice; it receives the microseconds
// since creation. The focus is set last, after listeners had the chance to change the content.
void XDialog::afterShownEvent()
{
    listenerAfterShown.fire();
    if (!flagShownOnce) {
        flagShownOnce = true;
        listenerFirstShown.fire(getMicroseconds() - timeCreated);
    }
    if (widgetFirstFocus)
        widgetFirstFocus->setFocus(Qt::OtherFocusReason);
}

// Does nothing here; it is called after QDialog's own part and before listenerClose fires.
void XDialog::cleanupBeforeFinalClose() { }

} // namespace orv
