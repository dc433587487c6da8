/*
 * Lets the user pick Qt event types for a filter, one row per type, each with a white-list and a
 * black-list box. setup() builds the controls and the rows from the event table, and must run
 * before the other methods. The mode decides which of the two columns is enabled and counted.
 * showFilter() loads a filter into the boxes, and filterFromGui() builds one from them.
 */
#include <orv/EventFilter.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/PanelQEvents.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XLabel.h>
#include <orv/XTools.h>
#include <orv/XTypedComboBox.h>

#include <QEvent>
#include <QScrollArea>

namespace orv {

PE::PE()
    : XPanel(false)
{ }

PE::~PE() = default;

void PE::setup(unsigned eventType, const QString &name)
{
    type = eventType;
    setObjectName(QStringLiteral("pan%1").arg(eventType));
    setMargins(0, 0, 0, 0);
    setSpacing(0);
    createLabel(formatFillZero(3, eventType), false)->setFixedWidth(40);
    createLabel(name, false)->setFixedWidth(250);
    white = createCheckBox(QString(), false, QString());
    create_fix_length_spacer(70);
    black = createCheckBox(QString(), false, QString());
    createSpacer();
    // Without this the Window colour set in event() would not be painted.
    setAutoFillBackground(true);
}

// Makes the row act for its check box: a press toggles the one that is enabled, black if white is
// disabled. In the light style the background follows the mouse, grey on Enter and #efefef on
// Leave. Every event still reaches the base class.
bool PE::event(QEvent *e)
{
    if (!XTools::isOrvStyleDark()) {
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
            QPalette p = palette();
            p.setColor(QPalette::Window,
                       e->type() == QEvent::Enter ? QColor(Qt::lightGray) : QColor("#efefef"));
            setPalette(p);
        }
    }
    if (e->type() == QEvent::MouseButtonPress) {
        Logger::logFormatted<DEBUG>("XPanel@$, press ev:$", objectName(), int(e->type()));
        XCheckBox *active = white && white->isEnabled() ? white : black;
        if (active)
            active->setChecked(!active->isChecked());
    }
    return XPanel::event(e);
}

PanelQEvents::PanelQEvents()
    : XPanel(true)
{ }

PanelQEvents::~PanelQEvents() = default;

void PanelQEvents::setup()
{
    Logger::logFormatted<DEBUG>("PanelQEvent::setup");
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    setSizePolicy(policy);
    setMinimumHeight(60);
    XPanel *top = createPanelHorizontal(false);
    top->setMargins(0, 0, 0, 0);
    top->setSpacing(10);
    enableDebug = top->createCheckBox(QStringLiteral("Enable Debug QEvents"), false, QString());
    comboMode = top->add(new XTypedComboBox<BW>, false);
    comboMode->add_item(BW_WHITE, QStringLiteral("White List"));
    comboMode->add_item(BW_BLACK, QStringLiteral("Black List"));
    comboMode->listenerValue.add([this](BW m) { setMode(m); });
    top->createButton(QStringLiteral("All"), QString())->listenerClick.add([this] {
        checkAll(true);
    });
    top->createButton(QStringLiteral("None"), QString())->listenerClick.add([this] {
        checkAll(false);
    });
    top->createSpacer();
    top->createLabel(QStringLiteral("Tree"), false);
    tree = top->createCheckBox(QString(), false, QString());

    auto *scroll = add(new QScrollArea, true);
    scroll->setWidgetResizable(true);
    auto *list = new XPanel(true);
    list->setMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (const auto &entry : XTools::qevent_map_info()) {
        auto *row = list->add(new PE, false);
        row->setup(unsigned(entry.first), entry.second);
        rows.push_back(row);
    }
    // The list is filled before it is handed over. The scroll area then owns it, so the pointers
    // in rows must not be deleted separately.
    scroll->setWidget(list);
    comboMode->select(BW_WHITE);
    // Called directly as well, so that the new rows get their enabled state even if select()
    // reports no change.
    setMode(BW_WHITE);
}

// Ticks in the column that gets disabled stay, so switching back shows them again; they do not
// count while the other mode is active.
void PanelQEvents::setMode(BW m)
{
    mode = m;
    for (PE *row : rows) {
        row->white->setEnabled(m == BW_WHITE);
        row->black->setEnabled(m == BW_BLACK);
    }
}

void PanelQEvents::checkAll(bool on)
{
    for (PE *row : rows)
        (mode == BW_WHITE ? row->white : row->black)->setChecked(on);
}

XFilterQEvents PanelQEvents::filterFromGui() const
{
    XFilterQEvents filter;
    // Tree output depends on debug output: with Tree ticked and Debug unticked the result is
    // OUTPUT_NONE.
    filter.debugOutput.store(XFilterQEvents::OUTPUT_NONE);
    if (enableDebug->isChecked())
        filter.debugOutput.store(tree->isChecked()
                                     ? XFilterQEvents::OUTPUT_DEBUG | XFilterQEvents::OUTPUT_TREE
                                     : XFilterQEvents::OUTPUT_DEBUG);
    for (const PE *row : rows) {
        if ((mode == BW_WHITE ? row->white : row->black)->isChecked())
            filter.TypeQEvents.insert(int(row->type));
    }
    filter.flagWhiteList.store(mode == BW_WHITE);
    return filter;
}

// Ticks are only added, none is cleared, so it expects a panel whose boxes are still empty. The
// filter's own flag picks the column, since mode is not updated until the last line.
void PanelQEvents::showFilter(const XFilterQEvents &filter)
{
    const bool white = filter.flagWhiteList.load();
    if (!filter.TypeQEvents.empty()) {
        for (PE *row : rows) {
            if (filter.TypeQEvents.count(int(row->type)))
                (white ? row->white : row->black)->setChecked(true);
        }
    }
    tree->setChecked((filter.debugOutput.load() & XFilterQEvents::OUTPUT_TREE) != 0);
    enableDebug->setChecked(filter.debugOutput.load() > 0);
    comboMode->select(white ? BW_WHITE : BW_BLACK);
    setMode(white ? BW_WHITE : BW_BLACK);
}

} // namespace orv
