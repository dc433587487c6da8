/*
 * Puts typed widgets into the panel's layout and finds them again by object name, returning the
 * caller's own type so that calls can be chained.
 */
#pragma once

// The typed add and remove of orv::XPanel; included by <orv/XPanel.h>.

#include <orv/FailureChecks.h>
#include <orv/Logger.h>

#include <QDebug>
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
    // A widget added twice stays where it is: the call logs an error, returns the same pointer and
    // fires no change.
    if (containsWidget(widget)) {
        Logger::logFormatted<ERROR>("XPanel::add, w already in container");
        return widget;
    }
    lay->addWidget(widget);
    if (growable)
        setGrowablePolicy(widget);
    // Fired last, so listeners find the widget in the layout with its size policy set.
    listenerChanged.fire();
    return widget;
}

// With check false a missing widget is an ordinary result and comes back as null. A child with the
// right name but another type than T counts as missing.
template<typename T>
T *XPanel::xFind(const QString &name, Qt::FindChildOptions options, bool check) const
{
    T *widget = findChild<T *>(name, options);
    if (!widget && check) {
        qDebug().noquote() << "XPanel::xFind, widget == nullptr, name:'" + name + "'";
        nullPointerHandling("libSrc/kelvo/include/orv/XPanel_inline", __LINE__,
                            QStringLiteral("widget == NULL"));
    }
    return widget;
}

} // namespace orv
