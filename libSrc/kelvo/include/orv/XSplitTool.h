#pragma once

#include <orv/kelvo_export.h>

#include <functional>

class QWidget;

namespace orv {

// Splits a widget standing in a panel or splitter into a splitter pair with a widget the creator
// makes, and collapses such a pair again.
class ORV_KELVO_EXPORT XSplitTool
{
public:
    using WidgetCreator = std::function<QWidget *(XSplitTool &)>;

    XSplitTool() = default;
    XSplitTool(const XSplitTool &) = default;
    XSplitTool &operator=(const XSplitTool &) = default;
    virtual ~XSplitTool();

    void setWidgetCreator(WidgetCreator creator);
    // A missing creator ends the program.
    virtual QWidget *createWidget();

    // The new widget, or null when nothing was split. flagVertical true puts the two side by side.
    QWidget *splitWidget(QWidget *widget, bool flagVertical);
    void removeWidget(QWidget *widget);

private:
    WidgetCreator _widgetCreator;
};

} // namespace orv
