#pragma once

#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QTime>

#include <functional>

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

    XEventListener<std::function<void(const QDate &)>> listenerDateChanged;
    XEventListener<std::function<void(const QDateTime &)>> listenerDateTimeChanged;
    XEventListener<std::function<void(const QTime &)>> listenerTimeChanged;
};

} // namespace orv
