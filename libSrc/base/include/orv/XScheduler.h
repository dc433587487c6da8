#pragma once

#include <orv/XThread.h>
#include <orv/base_export.h>

#include <QString>

struct tm;

namespace orv {

// Calendar units.
enum SCHEDULE : int {
    SCHEDULE_NONE = 0,
    SCHEDULE_YEAR = 1,
    SCHEDULE_MONTH = 2,
    SCHEDULE_DAY = 3,
    SCHEDULE_HOUR = 4,
    SCHEDULE_MINUTE = 5,
    SCHEDULE_SECOND = 6
};

// A UTC date and time broken down into calendar fields, with a compact stamp per unit.
class ORV_BASE_EXPORT XCalendarUTC
{
public:
    XCalendarUTC();
    XCalendarUTC(const XCalendarUTC &other);
    XCalendarUTC &operator=(const XCalendarUTC &other);
    virtual ~XCalendarUTC();

    void fromNow();

    int year() const; // as written, 2022
    int month() const; // 1-12
    int day() const; // day of the month
    int hour() const;
    int minute() const;
    int sec() const;
    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);
    void setHour(int hour);
    void setMinute(int minute);
    void setSeconds(int seconds);

    // "2022_11_20___14_03_07" cut down to the unit; empty for no unit.
    QString asString(SCHEDULE unit) const;
    // "2022/1/5, 9:3,7"
    QString toString() const;

private:
    struct tm *fields;
};

// What a scheduler calls when its unit begins anew.
class ORV_BASE_EXPORT XSchedulerAction
{
public:
    XSchedulerAction() = default;
    XSchedulerAction(const XSchedulerAction &) = default;
    XSchedulerAction &operator=(const XSchedulerAction &) = default;
    virtual ~XSchedulerAction();

    virtual void schedule(SCHEDULE unit, const XCalendarUTC &now) = 0;
};

// A thread that polls the UTC calendar every 200 ms and calls its action at the first poll after
// each boundary of its unit, never at start. Unit and action are set before the thread starts;
// the action is not owned.
class ORV_BASE_EXPORT XScheduler : public XThread
{
public:
    XScheduler();
    ~XScheduler() override;

    static SCHEDULE fromString(const QString &text);

    void setSchedAction(XSchedulerAction *action) { schedAction = action; }
    void setUnit(SCHEDULE unit) { schedUnit = unit; }
    SCHEDULE getUnit() const { return schedUnit; }

protected:
    void run() override;

private:
    SCHEDULE schedUnit = SCHEDULE_SECOND;
    XSchedulerAction *schedAction = nullptr;
};

} // namespace orv
