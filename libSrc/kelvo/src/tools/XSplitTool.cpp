/*
 * Splits a widget in two inside its window and undoes such a split. The widget's parent, a panel
 * or a splitter, decides how the layout is changed; under another parent nothing is placed or
 * removed. New widgets come from the creator callback, which must be set before the first split.
 */
#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XPanel.h>
#include <orv/XSplitTool.h>
#include <orv/XSplitter.h>
#include <orv/XTools.h>

#include <QWidget>

namespace orv {

XSplitTool::~XSplitTool() = default;

void XSplitTool::setWidgetCreator(WidgetCreator creator)
{
    _widgetCreator = std::move(creator);
}

QWidget *XSplitTool::createWidget()
{
    if (!_widgetCreator)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("_widgetCreator == NULL"));
    return _widgetCreator(*this);
}

QWidget *XSplitTool::splitWidget(QWidget *widget, bool flagVertical)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XSplitTool::splitWidget, widget:$, flagVertical:$",
                                    XTools::widgetInfo(widget), flagVertical ? "true" : "false");
    QWidget *parent = widget ? widget->parentWidget() : nullptr;
    if (!parent) {
        Logger::logFormatted<ERROR>("parent == nullptr");
        return nullptr;
    }
    QWidget *widgetNew = createWidget();
    if (!widgetNew)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("widgetNew == NULL"));

    if (auto *panel = qobject_cast<XPanel *>(parent)) {
        auto *splitter = new XSplitter(flagVertical);
        // The splitter takes the widget's place first. Adding the widget to the splitter gives it
        // a new parent, and the panel would no longer hold it to be replaced.
        panel->replace(widget, splitter, true);
        splitter->addWidget(widget);
        splitter->addWidget(widgetNew);
        panel->re_Layout(true);
        return widgetNew;
    }
    if (auto *outer = qobject_cast<XSplitter *>(parent)) {
        const int index = outer->indexOf(widget);
        if (index < 0) {
            Logger::logFormatted<ERROR>("XSplitTool::splitWidget, index < 0");
            delete widgetNew;
            return nullptr;
        }
        auto *splitter = new XSplitter(flagVertical);
        // Splits nest: dividing B in [A, B] gives [A, [B, new]], so the outer splitter keeps its
        // count. The replaced widget has no parent until addWidget() takes it in.
        outer->replaceWidget(index, splitter);
        splitter->addWidget(widget);
        splitter->addWidget(widgetNew);
        return widgetNew;
    }
    // Placed nowhere: nobody else would own it.
    delete widgetNew;
    return nullptr;
}

void XSplitTool::removeWidget(QWidget *widget)
{
    if (!widget)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("widget == NULL"));
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XSplitTool::removeWidget:$", XTools::widgetInfo(widget));
    QWidget *parent = widget->parentWidget();
    if (auto *panel = qobject_cast<XPanel *>(parent)) {
        panel->removeWidget(widget, true);
        panel->re_Layout(true);
        return;
    }
    auto *splitter = qobject_cast<XSplitter *>(parent);
    if (!splitter)
        return;
    // Removing one of two widgets leaves one, which can take the splitter's place. With another
    // count there is no single widget to move up.
    if (splitter->count() != 2) {
        Logger::logFormatted<ERROR>(
            "XSplitTool::removeWidget, strange, size_range widgets in splitter:$",
            splitter->count());
        return;
    }
    // The sibling moves up a level: removing C from [A, [B, C]] gives [A, B]. It has to leave
    // before the splitter is deleted, because a QWidget deletes its children. The removed widget
    // is still inside and goes with it, so callers must not use it afterwards.
    QWidget *other = splitter->widget_the_other(widget);
    QWidget *grand = splitter->parentWidget();
    if (auto *panel = qobject_cast<XPanel *>(grand)) {
        panel->replace(splitter, other, false);
        delete splitter;
    } else if (auto *outer = qobject_cast<XSplitter *>(grand)) {
        outer->replace(splitter, other);
        delete splitter;
    }
}

} // namespace orv
