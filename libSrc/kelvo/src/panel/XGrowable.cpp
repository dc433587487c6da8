/*
 * Gives a widget an expanding size policy with stretch 1 both ways; a null widget or another
 * growable value changes nothing.
 */
#include <orv/XGrowable.h>

#include <QSizePolicy>
#include <QWidget>

namespace orv {

void applyGrowable(QWidget *widget, XGrowable growable)
{
    if (!widget || growable != XGrowableYes)
        return;
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    widget->setSizePolicy(policy);
}

} // namespace orv
