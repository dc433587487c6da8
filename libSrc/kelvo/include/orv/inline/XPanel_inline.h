#pragma once

// The typed add and remove of orv::XPanel; included by <orv/XPanel.h>.

#include <orv/FailureChecks.h>
#include <orv/Logger.h>

#include <QLayout>

namespace orv {

template<typename T>
T *XPanel::add(T *widget, bool growable)
{
    if (!widget)
        nullPointerHandling("libSrc/kelvo/include/orv/XPanel_inline", __LINE__,
                            QStringLiteral("w == NULL"));
    if (!lay) {
        Logger::printToCout("XPanel::add, lay == nullptr !");
        nullPointerHandling("libSrc/kelvo/include/orv/XPanel_inline", __LINE__,
                            QStringLiteral("lay == NULL"));
    }
    if (containsWidget(widget)) {
        Logger::logFormatted<ERROR>("XPanel::add, w already in container");
        return widget;
    }
    lay->addWidget(widget);
    if (growable)
        setGrowablePolicy(widget);
    listenerChanged.fire();
    return widget;
}

} // namespace orv
