/*
 * Stores the log messages and decides which of them are shown and selected. The list of all
 * messages owns them, while the shown and selected lists only point into it, so a message has to
 * leave those two before it is deleted. A mutex guards the lists because messages may be added
 * from other threads. Deleting old ones is posted to the GUI thread, where the pointers handed out
 * by the getters are used.
 */
#include <orv/ModelLogMessageGui.h>

#include <orv/GuiThread.h>
#include <orv/LogFilter.h>
#include <orv/LogMessage.h>

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

namespace orv {

ModelLogMessageGui::ModelLogMessageGui() = default;

ModelLogMessageGui::~ModelLogMessageGui()
{
    // Done first, so that a trim still waiting in the GUI thread finds its weak pointer expired
    // and leaves the destroyed model alone.
    lifeToken.reset();
    for (LogMessage *msg : all)
        delete msg;
}

bool ModelLogMessageGui::passes(const LogMessage *msg) const
{
    // Each level is a bit of the mask; a message whose bit is not set is hidden before the filter
    // is asked.
    if ((levelMask & msg->getLogLevel()) == 0)
        return false;
    return !filter || filter->matchLogMessage(msg);
}

void ModelLogMessageGui::addMessage(LogMessage *copy)
{
    if (!copy)
        return;
    bool postTrim = false;
    {
        QMutexLocker lock(&mutex);
        all.push_back(copy);
        // While paused, messages are still stored but not shown. setPause(false) rebuilds the
        // shown list and so brings them in.
        if (!pause.load() && passes(copy))
            shown.push_back(copy);
        if (all.size() > size_t(maxMessages) && !trimPending) {
            trimPending = true;
            postTrim = true;
        }
    }
    if (postTrim) {
        // One trim at a time, on the GUI thread, where every reader of the messages runs.
        std::weak_ptr<int> alive = lifeToken;
        qt::run_in_Gui_Thread(
            [this, alive] {
                if (alive.lock())
                    trimToLimit();
            },
            0);
    }
}

void ModelLogMessageGui::trimToLimit()
{
    // Collected under the lock and deleted after it is released, which keeps logging threads from
    // waiting for the deletions.
    std::vector<LogMessage *> dropped;
    {
        QMutexLocker lock(&mutex);
        trimPending = false;
        while (all.size() > size_t(maxMessages)) {
            LogMessage *oldest = all.front();
            all.pop_front();
            // shown follows the order of all, so the oldest can only be its first entry.
            if (!shown.empty() && shown.front() == oldest)
                shown.pop_front();
            // The set answers quickly whether the message is selected; the slower search in the
            // vector runs only then, and is bound to find it because both are filled together.
            if (selectedSet.erase(oldest) > 0)
                selected.erase(std::find(selected.begin(), selected.end(), oldest));
            dropped.push_back(oldest);
        }
    }
    for (LogMessage *msg : dropped)
        delete msg;
}

// Deletes messages, so pointers obtained earlier from messageAt, shownMessages or selectedMessages
// must not be used afterwards.
void ModelLogMessageGui::clearMessages()
{
    std::deque<LogMessage *> old;
    {
        QMutexLocker lock(&mutex);
        shown.clear();
        selected.clear();
        selectedSet.clear();
        old.swap(all);
    }
    for (LogMessage *msg : old)
        delete msg;
}

LogMessage *ModelLogMessageGui::messageAt(int index)
{
    QMutexLocker lock(&mutex);
    if (index >= 0 && size_t(index) < shown.size())
        return shown[size_t(index)];
    qDebug() << "ModelLogMessageGui::index problem, index:" << index << "size:" << shown.size();
    // An index out of range yields the first shown message; callers get null only when nothing is
    // shown.
    return shown.empty() ? nullptr : shown.front();
}

std::vector<LogMessage *> ModelLogMessageGui::shownMessages() const
{
    QMutexLocker lock(&mutex);
    return std::vector<LogMessage *>(shown.begin(), shown.end());
}

std::vector<LogMessage *> ModelLogMessageGui::selectedMessages() const
{
    QMutexLocker lock(&mutex);
    return selected;
}

bool ModelLogMessageGui::isSelected(const LogMessage *msg) const
{
    QMutexLocker lock(&mutex);
    return selectedSet.count(msg) > 0;
}

unsigned ModelLogMessageGui::getLevelMask() const
{
    QMutexLocker lock(&mutex);
    return levelMask;
}

// Does not lock: the caller must already hold the mutex.
void ModelLogMessageGui::rebuild()
{
    shown.clear();
    for (LogMessage *msg : all) {
        if (passes(msg))
            shown.push_back(msg);
    }
}

void ModelLogMessageGui::setLevelMask(unsigned mask)
{
    QMutexLocker lock(&mutex);
    levelMask = mask;
    rebuild();
}

void ModelLogMessageGui::setFilter(std::shared_ptr<LogFilterList> newFilter)
{
    QMutexLocker lock(&mutex);
    filter = std::move(newFilter);
}

void ModelLogMessageGui::setPause(bool on)
{
    QMutexLocker lock(&mutex);
    pause.store(on);
    if (!on)
        rebuild();
}

int ModelLogMessageGui::shownCount() const
{
    QMutexLocker lock(&mutex);
    return int(shown.size());
}

// Returns the time between the two rows in microseconds, or -1 if there is none to give. For a = 5
// and b = 2 the rows 2 to 5 are selected and the result is the time of row 5 minus that of row 2.
// Without replace the selection stays as it is and only the time is measured.
long long ModelLogMessageGui::selectRange(int a, int b, bool replace)
{
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    QMutexLocker lock(&mutex);
    if (replace) {
        selected.clear();
        selectedSet.clear();
    }
    // With replace set, the old selection is already gone at this point, so a range outside the
    // list leaves nothing selected.
    if (low < 0 || size_t(high) >= shown.size())
        return -1;
    if (replace) {
        for (int row = low; row <= high; ++row) {
            selected.push_back(shown[size_t(row)]);
            selectedSet.insert(shown[size_t(row)]);
        }
    }
    if (selected.empty())
        return -1;
    return static_cast<long long>(shown[size_t(high)]->getTime().getMicroseconds())
        - static_cast<long long>(shown[size_t(low)]->getTime().getMicroseconds());
}

} // namespace orv
