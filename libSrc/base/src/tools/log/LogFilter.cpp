/*
 * Decides whether a log message matches, by text or by a list of further filters. A list holds
 * shared pointers and asks its filters in order until one refuses; since a list is itself a
 * filter, lists can be nested. A text filter searches the message text and can have its result
 * inverted.
 */
#include <orv/LogFilter.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>

#include <algorithm>

namespace orv {

LogFilter::LogFilter(bool negated)
    : negated(negated)
{ }

LogFilter::~LogFilter() = default;

QString LogFilter::toString()
{
    return QStringLiteral("LogFilter");
}

LogFilterList::LogFilterList() = default;

LogFilterList::LogFilterList(const LogFilterList &other) = default;

// The base part is copied, as other is an lvalue here; only the vector is moved.
LogFilterList::LogFilterList(LogFilterList &&other)
    : LogFilter(other)
    , filters(std::move(other.filters))
{ }

LogFilterList &LogFilterList::operator=(const LogFilterList &other) = default;

LogFilterList &LogFilterList::operator=(LogFilterList &&other)
{
    LogFilter::operator=(other);
    filters = std::move(other.filters);
    return *this;
}

LogFilterList::~LogFilterList() = default;

void LogFilterList::addFilter(std::shared_ptr<LogFilter> filter)
{
    // Null is reported on entry because matching and show later use each stored pointer without a
    // test.
    if (!filter)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("filter == NULL"));
    filters.push_back(std::move(filter));
}

void LogFilterList::removeFilter(std::shared_ptr<LogFilter> filter)
{
    if (!filter)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("filter == NULL"));
    // Compares pointers, not filter contents. A filter that was added twice loses only its first
    // entry, and an unknown one changes nothing.
    const auto it = std::find(filters.begin(), filters.end(), filter);
    if (it != filters.end())
        filters.erase(it);
}

unsigned long long LogFilterList::size() const
{
    return filters.size();
}

bool LogFilterList::matchLogMessage(const LogMessage *msg) const
{
    if (!msg)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("lm == NULL"));
    // All filters must agree, so an empty list matches every message.
    return std::all_of(filters.begin(), filters.end(), [msg](const std::shared_ptr<LogFilter> &f) {
        return f->matchLogMessage(msg);
    });
}

void LogFilterList::show(unsigned indent) const
{
    Logger::logFormatted<DEBUG>(indent, "LogFilterList: $ filter", size());
    for (size_t i = 0; i < filters.size(); ++i)
        Logger::logFormatted<DEBUG>(indent + 4, "filter[$]: '$'", i, filters[i]->toString());
}

LogFilterString::LogFilterString() = default;

LogFilterString::LogFilterString(const QString &text, bool ignoreCase, bool negated)
    : LogFilter(negated)
    , filterText(text)
    , ignoreCase(ignoreCase)
{ }

LogFilterString::~LogFilterString() = default;

bool LogFilterString::matchLogMessage(const LogMessage *msg) const
{
    // Comes before the negation, so a null message does not match a negated filter either.
    if (!msg)
        return false;
    // toString is not const: a message may build its text on demand.
    const QString text = const_cast<LogMessage *>(msg)->toString();
    // When case is ignored both sides are put in upper case: "err" is found in "Error 5". A
    // negated filter then turns this match into a refusal.
    const bool found =
        ignoreCase ? text.toUpper().contains(filterText.toUpper()) : text.contains(filterText);
    return isNegated() ? !found : found;
}

QString LogFilterString::toString()
{
    return xprintF("isIgnoreCase:$, filter '$'", ignoreCase, filterText);
}

// Copies the text and the case rule; the negation belongs to the base class and stays as it is.
void LogFilterString::_assign(const LogFilterString &other)
{
    filterText = other.filterText;
    ignoreCase = other.ignoreCase;
}

} // namespace orv
