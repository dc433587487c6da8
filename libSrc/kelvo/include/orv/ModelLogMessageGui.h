#pragma once

#include <orv/kelvo_export.h>

#include <QMutex>

#include <atomic>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

namespace orv {

class LogFilterList;
class LogMessage;

// The messages of the GUI log output: every kept message, those that pass the level mask and the
// filter, and the selection. The logger's thread adds, the GUI thread reads and changes; one
// mutex guards the lists, the mask and the filter.
//
// Only the GUI thread frees messages (clearMessages and the trim of the oldest), so a pointer that
// the GUI thread took from the model stays valid until that thread clears or trims.
class ORV_KELVO_EXPORT ModelLogMessageGui
{
public:
    // More messages than this are not kept: the oldest go first, from every list.
    static constexpr int maxMessages = 100000;
    // FATAL, ERROR, WARN, INFO, TEST, CMD, >>SND, <<REC and STATE.
    static constexpr unsigned defaultLevelMask = 0xBDE;

    ModelLogMessageGui();
    ModelLogMessageGui(const ModelLogMessageGui &) = delete;
    ModelLogMessageGui &operator=(const ModelLogMessageGui &) = delete;
    virtual ~ModelLogMessageGui();

    // Takes ownership of copy; it is shown when the model is not paused and the message passes.
    void addMessage(LogMessage *copy);
    // Frees every message; the three lists are empty afterwards.
    void clearMessages();
    // The shown message at index; a bad index gives the first one (null when none is shown).
    LogMessage *messageAt(int index);

    // Copies of the lists, taken under the lock: the logger's thread may grow them meanwhile.
    std::vector<LogMessage *> shownMessages() const;
    std::vector<LogMessage *> selectedMessages() const;
    bool isSelected(const LogMessage *msg) const;

    unsigned getLevelMask() const;
    // Stores the mask and rebuilds the shown list.
    void setLevelMask(unsigned mask);
    // Takes effect for later messages and at the next rebuild.
    void setFilter(std::shared_ptr<LogFilterList> filter);
    // Resuming rebuilds the shown list from every kept message.
    void setPause(bool pause);
    bool isPaused() const { return pause.load(); }
    int shownCount() const;

    // Selects the shown rows between a and b when replace is set; the time between the two rows
    // in microseconds, -1 for a row outside the shown list or an empty selection.
    long long selectRange(int a, int b, bool replace);

private:
    bool passes(const LogMessage *msg) const;
    void rebuild();
    // Runs on the GUI thread: frees the oldest messages above maxMessages.
    void trimToLimit();

    std::deque<LogMessage *> all;
    std::deque<LogMessage *> shown;
    std::vector<LogMessage *> selected;
    std::unordered_set<const LogMessage *> selectedSet;
    mutable QMutex mutex;
    unsigned levelMask = defaultLevelMask;
    std::shared_ptr<LogFilterList> filter;
    std::atomic<bool> pause {false};
    bool trimPending = false;
    // Lets a trim posted to the GUI thread see that the model is gone.
    std::shared_ptr<int> lifeToken = std::make_shared<int>(0);
};

} // namespace orv
