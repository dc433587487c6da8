#pragma once

#include <orv/XTimeSlot.h>
#include <orv/XToolWindow.h>
#include <orv/kelvo_export.h>

#include <QStringList>

#include <atomic>
#include <vector>

namespace orv {

class XButton;
class XCheckBox;
class XLabel;
class XNode;
class XPanel;
class XTableWidget;
class XTimer;
template<typename T>
class XButtonGroupTyped;
template<typename T>
class XTypedComboBox;

// The tool window that lists the time slots of the process in a sortable table, refreshed by a
// timer or on demand, with the sum of all durations and each slot's share. One at a time.
class ORV_KELVO_EXPORT XStatsWindow : public XToolWindow
{
    Q_OBJECT

public:
    enum COLUMN_TYPE { NUMBER = 0, THREAD, SLOT_TYPE, TIME, DELTA, PERCENT, MESSAGE };
    enum REFRESH_TYPE { AUTOMATIC = 0, MANUAL = 1 };

    ~XStatsWindow() override;
    QString orvType() override;

    static void toggle_show_stats();
    static void set_show(bool show);
    static void hideWin();
    static bool isShown();
    static void setNodeVisibleFalse();
    static XStatsWindow *getWindow() { return win; }

    static QString columnType_toString(int column);
    static QString refreshToString(int mode);
    static unsigned columnType_to_sortType(int column);

    // Runs one refresh now (the "Refresh" button and the timer's tick).
    void refresh();
    XTableWidget *getTable() const { return table; }
    XTimer *getTimer() const { return timerRefresh; }
    QString sumText() const;
    int getSortColumn() const { return sortColumn; }
    bool isSortAscending() const { return sortAscending; }
    XNode *getNode() const { return node; }

    static std::atomic<bool> atomicFlagDebug;

private:
    XStatsWindow();
    void setup(XNode *tools);
    void fillTable(const std::vector<XTimeSlot_Impl> &copies);
    void onModeChanged(REFRESH_TYPE mode);
    void onSectionClicked(int column);

    static XStatsWindow *win;

    XTableWidget *table = nullptr;
    QStringList headers;
    XTimer *timerRefresh = nullptr;
    bool autoScroll = true;
    bool showFps = false;
    bool sortAscending = true;
    int sortColumn = 0;
    XNode *node = nullptr;

    XLabel *labelSum = nullptr;
    XPanel *panelSettings = nullptr;
    XPanel *panelInterval = nullptr;
    XPanel *panelRefresh = nullptr;
    XButton *buttonRefresh = nullptr;
    XCheckBox *checkAutoScroll = nullptr;
    XTypedComboBox<unsigned> *comboInterval = nullptr;
    XButtonGroupTyped<REFRESH_TYPE> *groupMode = nullptr;
};

// Sample time slots, so that the statistics window can be tried without a real workload.
class ORV_KELVO_EXPORT DummyTasks
{
public:
    DummyTasks() = delete;
    static void backGround_Tasks();
    static void foreground_LittleCalc();
    static void backGround_Task_intensive(unsigned slotType, unsigned intensity, unsigned count);
};

} // namespace orv
