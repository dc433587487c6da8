#pragma once

#include <orv/XPanel.h>
#include <orv/kelvo_export.h>

#include <vector>

namespace orv {

class XCheckBox;
struct XFilterQEvents;
template<typename T>
class XTypedComboBox;

// One Qt event type of the QEvent tab: its white-list and black-list boxes.
class ORV_KELVO_EXPORT PE : public XPanel
{
    Q_OBJECT

public:
    PE();
    ~PE() override;
    void setup(unsigned type, const QString &name);

    XCheckBox *white = nullptr;
    XCheckBox *black = nullptr;
    unsigned type = 0;

protected:
    bool event(QEvent *event) override;
};

// The control dialog's tab of the Qt event monitor and its event filter.
class ORV_KELVO_EXPORT PanelQEvents : public XPanel
{
    Q_OBJECT

public:
    enum BW { BW_WHITE = 0, BW_BLACK = 1 };

    PanelQEvents();
    ~PanelQEvents() override;
    void setup();

    void setMode(BW mode);
    BW getMode() const { return mode; }
    // Checks (or clears) the active box of every row.
    void checkAll(bool on);
    XFilterQEvents filterFromGui() const;
    void showFilter(const XFilterQEvents &filter);

    std::vector<PE *> rows;
    XCheckBox *enableDebug = nullptr;
    XCheckBox *tree = nullptr;
    XTypedComboBox<BW> *comboMode = nullptr;

private:
    BW mode = BW_WHITE;
};

} // namespace orv
