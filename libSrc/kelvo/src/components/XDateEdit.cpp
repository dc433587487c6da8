#include <orv/XDateEdit.h>

namespace orv {

XDateEdit::XDateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    connect(this, &QDateTimeEdit::dateChanged, this,
            [this](const QDate &d) { listenerDateChanged.fire(d); });
    connect(this, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime &dt) { listenerDateTimeChanged.fire(dt); });
    connect(this, &QDateTimeEdit::timeChanged, this,
            [this](const QTime &t) { listenerTimeChanged.fire(t); });
}

XDateEdit::~XDateEdit() = default;

void XDateEdit::setTimePattern(const QString &pattern, bool popup)
{
    setDisplayFormat(pattern);
    setCalendarPopup(popup);
}

} // namespace orv
