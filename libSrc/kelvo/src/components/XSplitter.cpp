/*
 * A splitter that reports divider moves to its listeners, swaps panes, finds the neighbour of a
 * pane and keeps its divider state in an XNode. Saving and restoring must use the same key, since
 * the key is how the child node is found again. walkWidgetHierarchy visits the panes and goes down
 * into nested panels and splitters.
 */
#include <orv/XSplitter.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

namespace orv {

namespace {

// The caller passes its own line, so the report points to the failed check and not to this helper.
void requireWidget(const QWidget *widget, const char *text, int line)
{
    if (!widget)
        nullPointerHandling("components/XSplitter", line, QString::fromLatin1(text));
}

} // namespace

XSplitter::XSplitter(bool horizontal)
    : QSplitter(horizontal ? Qt::Horizontal : Qt::Vertical)
{
    // Qt also emits splitterMoved from moveSplitter, so moveDevider updates dividerPosition and
    // fires the listeners just as a drag does.
    connect(
        this, &QSplitter::splitterMoved, this,
        [this](int pos, int index) {
            dividerPosition = pos;
            listenerMoved.fire(pos, index);
        },
        Qt::DirectConnection);
}

XSplitter::~XSplitter() = default;

XSplitter *XSplitter::set_args(Qt::Orientation orientation, XGrowable growable)
{
    setOrientation(orientation);
    applyGrowable(this, growable);
    return this;
}

QWidget *XSplitter::add_widget(QWidget *widget)
{
    addWidget(widget);
    // Returns the splitter, not the added pane. Qt makes the splitter the parent of the pane, so
    // the pane is deleted with it.
    return this;
}

XPanel *XSplitter::createPanelHorizontal()
{
    auto *pan = new XPanel(false);
    add_widget(pan);
    return pan;
}

XPanel *XSplitter::createPanelVertical()
{
    auto *pan = new XPanel(true);
    add_widget(pan);
    return pan;
}

XSplitter *XSplitter::createSplitter(bool horizontal)
{
    // The new splitter is not added to this one and has no parent: the caller has to place it or
    // delete it.
    return new XSplitter(horizontal);
}

void XSplitter::moveDevider(int pos, int index)
{
    // Divider 1 lies between the first and the second pane; Qt keeps divider 0 hidden.
    moveSplitter(pos, index);
}

QWidget *XSplitter::widget_first() const
{
    return count() >= 1 ? widget(0) : nullptr;
}

QWidget *XSplitter::widget_second() const
{
    return count() >= 2 ? widget(1) : nullptr;
}

// Looks at the first two panes only: given the second it returns the first, and the other way
// round. If the splitter holds a single pane, its missing neighbour is reported as a null pointer.
QWidget *XSplitter::widget_the_other(QWidget *w) const
{
    requireWidget(w, "widget == NULL", __LINE__);
    QWidget *first = widget_first();
    QWidget *second = widget_second();
    if (w == first || w == second) {
        QWidget *other = w == first ? second : first;
        requireWidget(other, "widgetOther == NULL", __LINE__);
        return other;
    }
    // A caller's mistake, not a reason to end the program.
    Logger::logFormatted<DEBUG>(4, "widget1:$", XTools::widgetInfo(first));
    Logger::logFormatted<DEBUG>(4, "widget2:$", XTools::widgetInfo(second));
    Logger::logFormatted<DEBUG>(4, "widget :$", XTools::widgetInfo(w));
    Logger::logFormatted<ERROR>("XSplitter::widget_the_other, WRONG PLACE HERE");
    return nullptr;
}

bool XSplitter::replace(QWidget *widgetOld, QWidget *w)
{
    requireWidget(widgetOld, "widgetOld == NULL", __LINE__);
    requireWidget(w, "widget == NULL", __LINE__);
    const int index = indexOf(widgetOld);
    if (index < 0) {
        Logger::logFormatted<ERROR>("XSplitter::replace, widgetOld not within XSplitter");
        return false;
    }
    // Qt returns the old pane without a parent, so it is the caller's to delete or place
    // elsewhere. If w is already a child of this splitter, Qt replaces nothing and returns null,
    // and the result is false.
    return replaceWidget(index, w) == widgetOld;
}

void XSplitter::stateToNode(XNode *node, QString key)
{
    if (!node)
        return;
    XNode *child = node->getCreateNode(QStringLiteral("XSplitter"), key, nullptr);
    child->setQByteArray(QStringLiteral("splitState"), saveState());
}

void XSplitter::nodeToState(const XNode *node, QString key)
{
    if (!node)
        return;
    // Looks for type and key joined by @, so the key main asks for XSplitter@main. Without such a
    // node the dividers stay where they are.
    const XNode *child = node->query(xprintF("XSplitter@$", key));
    if (!child)
        return;
    restoreState(child->getQByteArray(QStringLiteral("splitState")));
}

void XSplitter::walkWidgetHierarchy(unsigned depth, std::function<bool(QWidget *, unsigned)> fn,
                                    unsigned maxDepth)
{
    // The test is for equality, so the first call must start below maxDepth. From depth 0 with
    // maxDepth 2, the panes here and one nested level are visited.
    if (depth == maxDepth) {
        Logger::logFormatted<DEBUG>("XSplitter::walkWidgetHierarchy, depth == maxDepth, $ == $",
                                    depth, maxDepth);
        return;
    }
    for (int i = 0; i < count(); ++i) {
        QWidget *pane = widget(i);
        // A true result ends the loop of this splitter before the pane is entered. Nothing is
        // returned, so a splitter further out goes on with its own panes.
        if (fn(pane, depth))
            return;
        if (auto *panel = qobject_cast<XPanel *>(pane))
            panel->walkWidgetHierarchy(depth + 1, fn, maxDepth);
        else if (auto *inner = qobject_cast<XSplitter *>(pane))
            inner->walkWidgetHierarchy(depth + 1, fn, maxDepth);
    }
}

QString XSplitter::toString() const
{
    return xprintF("XSplitter, $ widgets", count());
}

} // namespace orv
