#pragma once

#include <orv/kelvo_export.h>

class QWidget;

namespace orv {

// A widget that takes child widgets: the panel, the splitter and the status bar.
class ORV_KELVO_EXPORT AbstractWidgetContainer
{
public:
    virtual ~AbstractWidgetContainer();
    // Adds the widget and answers it.
    virtual QWidget *add_widget(QWidget *widget) = 0;
};

} // namespace orv
