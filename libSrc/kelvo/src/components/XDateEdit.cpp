/*
 * A date edit that relays Qt's date and time changes to listener lists and completes a month name
 * typed only in part. take_typed_date runs just before the base class handles a loss of focus or a
 * Tab, so that Qt finds a whole name instead of a prefix.
 */
#include <orv/XDateEdit.h>

#include <QLineEdit>
#include <QLocale>

#include <algorithm>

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

// Acts only if the format shows the month by name and the text is not yet acceptable. With "d MMMM
// yyyy" and English names, "5 Mar 2024" has its letters at 2 to 4; they become "March" and the
// cursor goes to 2 + 5 = 7.
void XDateEdit::take_typed_date()
{
    const QString format = displayFormat();
    const bool longName = format.contains(QLatin1String("MMMM"));
    if (!longName && !format.contains(QLatin1String("MMM")))
        return;
    QString text = lineEdit()->text();
    int at = lineEdit()->cursorPosition();
    if (validate(text, at) == QValidator::Acceptable)
        return;
    // The month is the only part of the date written in letters.
    int from = 0;
    while (from < text.size() && !text.at(from).isLetter())
        ++from;
    int to = from;
    while (to < text.size() && text.at(to).isLetter())
        ++to;
    const QString typed = text.mid(from, to - from);
    if (typed.isEmpty())
        return;
    const QLocale::FormatType form = longName ? QLocale::LongFormat : QLocale::ShortFormat;
    // Calendar order decides between names with the same start: "Ju" gives June, not July.
    for (int month = 1; month <= 12; ++month) {
        const QString name = locale().monthName(month, form);
        if (!name.startsWith(typed, Qt::CaseInsensitive))
            continue;
        QString completed = QString(text).replace(from, to - from, name);
        if (validate(completed, at) == QValidator::Acceptable) {
            lineEdit()->setText(completed);
            // Still in the month: Tab goes on to the day, as after a whole name.
            lineEdit()->setCursorPosition(from + int(name.size()));
            return;
        }
        // A day the month has not (the 31st in February) becomes the month's last.
        const QDate was = date();
        // Year and day come from the last valid date. From 31 January 2023 with "Feb" typed,
        // min(31, 28) gives 28 February 2023.
        const QDate first(was.year(), month, 1);
        setDate(QDate(was.year(), month, std::min(was.day(), first.daysInMonth())));
        return;
    }
}

void XDateEdit::focusOutEvent(QFocusEvent *event)
{
    take_typed_date();
    QDateEdit::focusOutEvent(event);
}

bool XDateEdit::focusNextPrevChild(bool next)
{
    take_typed_date();
    return QDateEdit::focusNextPrevChild(next);
}

void XDateEdit::setTimePattern(const QString &pattern, bool popup)
{
    setDisplayFormat(pattern);
    setCalendarPopup(popup);
}

} // namespace orv
