/*
 * Keeps a list of widgets so that they can be enabled or disabled together. Each widget is held
 * once: append logs a duplicate and still returns the widget, so calls can be nested either way,
 * and remove returns false for a widget it does not find.
 */
#include <orv/KelvoGroup.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>

#include <QWidget>

#include <algorithm>

namespace orv {

namespace {

// The caller's line is passed in, so that the report names append or remove.
void checkWidget(const QWidget *widget, int line)
{
    if (!widget)
        nullPointerHandling("libSrc/kelvo/src/xtools/KelvoGroup", line,
                            QStringLiteral("widget == NULL"));
}

} // namespace

QWidget *KelvoGroup::append(QWidget *widget)
{
    checkWidget(widget, __LINE__);
    if (std::find(widgets.begin(), widgets.end(), widget) != widgets.end()) {
        Logger::logFormatted<ERROR>("KelvoGroup::append, Widget already in group");
        return widget;
    }
    widgets.push_back(widget);
    return widget;
}

bool KelvoGroup::remove(QWidget *widget)
{
    checkWidget(widget, __LINE__);
    auto at = std::find(widgets.begin(), widgets.end(), widget);
    if (at == widgets.end()) {
        Logger::logFormatted<ERROR>("KelvoGroup::remove, widget not in group");
        return false;
    }
    // Drops the entry only; the widget itself is not deleted.
    widgets.erase(at);
    return true;
}

void KelvoGroup::setEnabled(bool on)
{
    for (QWidget *widget : widgets)
        widget->setEnabled(on);
}

QString KelvoGroup::toString() const
{
    return QString::number(widgets.size()) + QStringLiteral(" widgets");
}

void KelvoGroup::show(unsigned indent) const
{
    Logger::logFormatted<DEBUG>(indent, "KelvoGroup with $", toString());
}

} // namespace orv
