/*
 * Keeps the visited files in one list with a current index: a new visit cuts off what lies after
 * the index, appends the file and stands on it, while stepping back or forward only moves the
 * index. These moves end in update_state, which derives the PREV and NEXT bits from index and list
 * size and tells the listeners if they changed.
 */
#include "gui/services/History.h"

#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XTools.h>

using orv::Logger;

void History::addFile(const QFileInfo &file)
{
    if (!file.exists()) {
        Logger::logFormatted<orv::ERROR>("History::addFile, <<<$>>> does not exist",
                                         orv::qt::toString(file));
        return;
    }
    // With four files and index 1, the entries at 2 and 3 go and the new file becomes index 2.
    if (!arFiles.empty() && indexFile + 1 < arFiles.size())
        arFiles.erase(arFiles.begin() + qint64(indexFile) + 1, arFiles.end());
    if (orv::XTools::isDebug())
        Logger::logFormatted<orv::DEBUG>("History::addFile - index:$, count:$", indexFile,
                                         quint64(arFiles.size()));
    arFiles.push_back(file);
    indexFile = unsigned(arFiles.size() - 1);
    update_state();
}

QFileInfo History::get_next()
{
    if (arFiles.empty() || indexFile + 1 >= arFiles.size()) {
        Logger::logFormatted<orv::DEBUG>("History::get_next, index == history.arFiles.size()-1");
        return QFileInfo();
    }
    ++indexFile;
    update_state();
    return arFiles[indexFile];
}

QFileInfo History::get_prev()
{
    if (indexFile == 0 || arFiles.empty()) {
        Logger::logFormatted<orv::DEBUG>("History::get_prev, index == 0");
        return QFileInfo();
    }
    --indexFile;
    update_state();
    return arFiles[indexFile];
}

void History::reset()
{
    indexFile = 0;
    arFiles.clear();
    update_state();
}

void History::set_index(unsigned i)
{
    if (i < arFiles.size())
        indexFile = i;
}

void History::update_state()
{
    const quint32 old = state;
    state = NOT_ENABLED;
    if (arFiles.size() > 1) {
        if (indexFile != 0)
            state |= PREV;
        // Same as index + 1 < size: of three files, index 1 gives NEXT (3 <= 3) and index 2 does
        // not (4 <= 3).
        if (indexFile + 2 <= arFiles.size())
            state |= NEXT;
    }
    // The first call fires whatever it finds, since NOT_INITIALIZED never equals a computed state.
    if (state != old)
        fire();
}

QString History::state_as_string() const
{
    switch (state) {
    case NOT_INITIALIZED:
        return QStringLiteral("NOT_INITIALIZED");
    case NOT_ENABLED:
        return QStringLiteral("NOT_ENABLED");
    case PREV | NEXT:
        return QStringLiteral("PREV | NEXT");
    case NEXT:
        return QStringLiteral("NEXT");
    case PREV:
        return QStringLiteral("PREV");
    default:
        return QStringLiteral("unknown");
    }
}
