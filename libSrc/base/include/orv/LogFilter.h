#pragma once

#include <orv/base_export.h>

#include <QString>

#include <memory>
#include <vector>

namespace orv {

class LogMessage;

// Decides by a test on its text whether a log message is of interest.
class ORV_BASE_EXPORT LogFilter
{
public:
    LogFilter(bool negated = false);
    LogFilter(const LogFilter &other) = default;
    LogFilter &operator=(const LogFilter &other) = default;
    virtual ~LogFilter();
    virtual bool matchLogMessage(const LogMessage *msg) const = 0;
    virtual QString toString();

    bool isNegated() const { return negated; }
    void setNegated(bool on) { negated = on; }

private:
    bool negated = false;
};

// Matches when every filter matches (an empty list matches everything); the filters are shared.
class ORV_BASE_EXPORT LogFilterList : public LogFilter
{
public:
    LogFilterList();
    LogFilterList(const LogFilterList &other);
    LogFilterList(LogFilterList &&other);
    LogFilterList &operator=(const LogFilterList &other);
    LogFilterList &operator=(LogFilterList &&other);
    ~LogFilterList() override;

    void addFilter(std::shared_ptr<LogFilter> filter);
    // Removes the first entry holding the same object.
    void removeFilter(std::shared_ptr<LogFilter> filter);
    unsigned long long size() const;
    bool matchLogMessage(const LogMessage *msg) const override;
    void show(unsigned indent) const;

private:
    std::vector<std::shared_ptr<LogFilter>> filters;
};

// Matches messages whose text contains the filter text.
class ORV_BASE_EXPORT LogFilterString : public LogFilter
{
public:
    LogFilterString();
    LogFilterString(const QString &text, bool ignoreCase, bool negated);
    ~LogFilterString() override;

    void setStringFilter(const QString &text) { filterText = text; }
    QString stringFilter() const { return filterText; }
    void setIgnoreCase(bool on) { ignoreCase = on; }
    bool isIgnoreCase() const { return ignoreCase; }

    bool matchLogMessage(const LogMessage *msg) const override;
    QString toString() override;

protected:
    void _assign(const LogFilterString &other);

private:
    QString filterText;
    bool ignoreCase = false;
};

} // namespace orv
