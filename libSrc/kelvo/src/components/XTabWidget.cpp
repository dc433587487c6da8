/*
 * A tab widget with XPanel pages that hands Qt's tab signals on to listeners. A change of the
 * current tab goes out by index first and then by panel. The other methods add panels, turn a
 * panel into its index and back, or step through the tabs in a circle.
 */
#include <orv/XTabWidget.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XPanel.h>

#include <QIcon>

namespace orv {

namespace {

void requirePanel(const XPanel *pan, const char *text, int line)
{
    if (!pan)
        nullPointerHandling("components/XTabWidget", line, QString::fromLatin1(text));
}

} // namespace

XTabWidget::XTabWidget()
    : XEventPropagation<XTabWidget>(this)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        listenerCurrentChanged.fire(index);
        // Qt reports index -1 when the last tab goes. The index listener has fired by then, but no
        // panel is found and listenerCurrentPanel stays quiet.
        if (XPanel *pan = panelFromIndex(index))
            listenerCurrentPanel.fire(pan);
    });
    connect(this, &QTabWidget::tabBarClicked, this,
            [this](int index) { listenerTabBarClicked.fire(index); });
    connect(this, &QTabWidget::tabBarDoubleClicked, this,
            [this](int index) { listenerTabBarDoubleClicked.fire(index); });
    connect(this, &QTabWidget::tabCloseRequested, this,
            [this](int index) { listenerTabCloseRequested.fire(index); });
}

// The pages belong to Qt; they may still change the current tab while they go.
XTabWidget::~XTabWidget()
{
    // Members are destroyed before the QTabWidget base deletes its pages, so a lambda called at
    // that stage would fire a listener that no longer exists.
    disconnect(this, nullptr, this, nullptr);
}

XTabWidget *XTabWidget::set_args(XGrowable growable)
{
    Logger::logFormatted<DEBUG>("XTabWidget::set_args");
    if (growable == 1) {
        Logger::logFormatted<DEBUG>(4, "XTabWidget::set_args, YES");
        applyGrowable(this, growable);
    } else {
        Logger::logFormatted<DEBUG>(4, "XTabWidget::set_args, NO");
    }
    return this;
}

XPanel *XTabWidget::createPanel(const QString &title, Qt::Orientation orientation)
{
    return addPanel(title, new XPanel(orientation == Qt::Vertical));
}

XPanel *XTabWidget::createIconPanel(const QString &icon, const QString &title,
                                    Qt::Orientation orientation)
{
    auto *pan = new XPanel(orientation == Qt::Vertical);
    addTab(pan, QIcon(icon), title);
    return pan;
}

XPanel *XTabWidget::addPanel(const QString &title, XPanel *panel)
{
    requirePanel(panel, "panel == NULL", __LINE__);
    addTab(panel, title);
    return panel;
}

void XTabWidget::activate_panel(XPanel *pan)
{
    requirePanel(pan, "pan == NULL", __LINE__);
    // The panel must already be a page of this widget.
    setCurrentWidget(pan);
}

void XTabWidget::enable_panel(XPanel *pan, bool enable)
{
    requirePanel(pan, "pan == NULL", __LINE__);
    const int index = indexOf(pan);
    if (index < 0) {
        Logger::logFormatted<DEBUG>("XTabWidget::enable_panel, pan not found !");
        return;
    }
    setTabEnabled(index, enable);
}

int XTabWidget::indexFromPanel(const XPanel *pan) const
{
    requirePanel(pan, "pan == NULL", __LINE__);
    // The cast only suits the parameter type of indexOf, which leaves the panel unchanged. A panel
    // that is not a page gives -1.
    return indexOf(const_cast<XPanel *>(pan));
}

XPanel *XTabWidget::panelFromIndex(int index)
{
    // Null both for an index without a page and for a page that is not an XPanel.
    auto *pan = qobject_cast<XPanel *>(widget(index));
    if (!pan)
        Logger::logFormatted<ERROR>("XTabWidget::panelFromIndex, index:$, pan == nullptr", index);
    return pan;
}

void XTabWidget::nextTab()
{
    // The index is -1 when there is no tab to move from.
    const int c = currentIndex();
    if (c < 0)
        return;
    // With three tabs, index 1 goes to 2 and index 2 goes back to 0.
    setCurrentIndex(c + 1 < count() ? c + 1 : 0);
}

void XTabWidget::prevTab()
{
    const int c = currentIndex();
    if (c < 0)
        return;
    // With three tabs, index 0 goes to 2, the last one.
    setCurrentIndex(c - 1 < 0 ? count() - 1 : c - 1);
}

bool XTabWidget::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QTabWidget::event(event);
}

} // namespace orv
