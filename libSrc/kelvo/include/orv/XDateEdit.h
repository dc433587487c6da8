#pragma once

#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QTime>

#include <functional>

class QFocusEvent;

namespace orv {

// A date field whose changes reach listener lists.
class ORV_KELVO_EXPORT XDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit XDateEdit(QWidget *parent = nullptr);
    ~XDateEdit() override;

    // The display pattern ("MMMM dd yyyy", "yyyy") and whether a calendar pops up.
    void setTimePattern(const QString &pattern, bool popup);
    // A month typed by the first letters of its name becomes the field's date, as its whole name
    // does: the field takes it when it is left, by Tab or a click elsewhere, and before a search
    // reads it. Other typed text that is no date yet is left to the field.
    void take_typed_date();

    XEventListener<std::function<void(const QDate &)>> listenerDateChanged;
    XEventListener<std::function<void(const QDateTime &)>> listenerDateTimeChanged;
    XEventListener<std::function<void(const QTime &)>> listenerTimeChanged;

protected:
    void focusOutEvent(QFocusEvent *event) override;
    // Tab and Backtab, also between the parts of the date.
    bool focusNextPrevChild(bool next) override;
};

} // namespace orv
