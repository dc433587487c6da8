/*
 * Keeps the list of visited pages and the index of the current one for a browser window. It loads
 * nothing itself: the move methods change the index and return the path to load, or an empty
 * string when there is nowhere to go.
 */
#include <orv/Logger.h>
#include <orv/XSurfHistory.h>

namespace orv {

void XSurfHistory::addSurfLink(const QString &path)
{
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("XSurfHistory::addSurfLink, ln '$'", path);
    // The new page becomes the current one at the end of the list, so right after this call there
    // is nothing to move forward to.
    stack.append(path);
    indexHist = stack.size() - 1;
}

QString XSurfHistory::moveBack()
{
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("XSurfHistory::moveBack");
    if (indexHist < 1)
        return QString();
    --indexHist;
    return stack.value(indexHist);
}

QString XSurfHistory::moveForward()
{
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("XSurfHistory::moveForward");
    if (indexHist >= stack.size() - 1)
        return QString();
    ++indexHist;
    return stack.value(indexHist);
}

QString XSurfHistory::moveHome(const QString &home)
{
    if (stack.isEmpty())
        return QString();
    if (atomicFlagDebug.load())
        Logger::logFormatted<DEBUG>("XSurfHistory::moveHome, history deleted!");
    // Copied before the list is cleared, as first() refers to an element that clear() destroys.
    // With pages A, B, C and no home set, the list becomes just A at index 0.
    const QString page = home.isEmpty() ? stack.first() : home;
    stack.clear();
    stack.append(page);
    indexHist = 0;
    return page;
}

void XSurfHistory::show(unsigned indent) const
{
    Logger::logFormatted<DEBUG>(indent, "XSurfHistory, stackSize:$, indexHist:$", stack.size(),
                                indexHist);
    for (int i = 0; i < stack.size(); ++i) {
        if (i == indexHist)
            Logger::logFormatted<DEBUG>(indent + 4, "-> $", stack[i]);
        else
            Logger::logFormatted<DEBUG>(indent + 4, "$", stack[i]);
    }
}

} // namespace orv
