/*
 * Implements one row of search controls: pattern field with history, regular expression switch,
 * colour, scope, hit count and two buttons. The constructor creates none of them, so build has to
 * run before any method that touches a control. Pattern, scope and switch are filled from a
 * filter, while colour and history travel to and from an XNode. Nothing here runs a search;
 * patterns for the history and hit counts are handed in from outside.
 */
#include "gui/details/PanelSearch.h"

#include "find/OrvFind.h"
#include "gui/config/ConfigOrvFinder.h"
#include "gui/win/WindowBase.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XAction.h>
#include <orv/XButton.h>
#include <orv/XColorLabel.h>
#include <orv/XComboBox.h>
#include <orv/XContentFilter.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace orvFinder {

namespace {
const QSize iconSize(16, 16);
} // namespace

PanelSearch::PanelSearch()
    : orv::XPanel(false)
{ }

PanelSearch::~PanelSearch() = default;

// Takes the zero-based panel number. From 2 on the colour depends on the style at the time of the
// call, so a label coloured earlier does not follow a later style change.
QColor PanelSearch::default_color(unsigned number)
{
    if (number == 0)
        return QColor(Qt::green);
    if (number == 1)
        return QColor(Qt::yellow);
    return orv::XTools::isOrvStyleDark() ? QColor(142, 0, 0, 255) : QColor(Qt::cyan);
}

// To be called once per panel, as each call creates a full set of controls. The number is
// zero-based but shown from one: n = 0 is labelled "Search(1)".
void PanelSearch::build(unsigned n)
{
    setMargins(0, 5, 0, 5);
    number = n;
    createLabel(QStringLiteral("Search(%1)").arg(n + 1), false);

    comboPattern = createComboBox(QString());
    comboPattern->setEditable(true);
    // Only shown searches enter the history, never a bare Return.
    comboPattern->setInsertPolicy(QComboBox::NoInsert);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    comboPattern->setSizePolicy(policy);
    // The search takes a text of any length: a cut one would be searched as if it were the whole.
    orv::XLineEdit::take_any_length(comboPattern->lineEdit());
    // The right click lands on the field's line edit.
    if (QLineEdit *edit = comboPattern->lineEdit()) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this, [this](const QPoint &) {
            // The menu is built anew for each right click. exec returns once it is closed, and the
            // unique_ptr then deletes it, which also triggers the removal of the "Delete History"
            // action.
            std::unique_ptr<QMenu> menu(create_history_menu());
            menu->exec(QCursor::pos());
        });
    }

    buttonRegEx = createButtonImageIcon(icon_path(QStringLiteral("brackets.svg")),
                                        orv::xt(QStringLiteral("Regular Expressions")), iconSize);
    buttonRegEx->setCheckable(true);
    // The flag is read only here, so changing it later does not show or hide the button of a panel
    // already built.
    buttonRegEx->setVisible(winFinderConfig.flagRegEx);

    colorLabel = createColorLabel(24);
    colorLabel->setCol(default_color(n));

    comboScope = create<orv::XTypedComboBox<unsigned>>();
    if (!comboScope)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("component == NULL"));
    comboScope->setToolTip(orv::xt(QStringLiteral("Scope")));
    // The values stored with the entries are those set_content_filter selects by; a filter with a
    // scope not listed here has no matching entry.
    comboScope->add_item(orv::find::XContentFilter::File, orv::xt(QStringLiteral("File")));
    comboScope->add_item(orv::find::XContentFilter::Paragraph,
                         orv::xt(QStringLiteral("Paragraph")));
    comboScope->add_item(orv::find::XContentFilter::Sentence, orv::xt(QStringLiteral("Sentence")));

    labelHits = createLabel(QStringLiteral("0"), false);
    // Equal minimum and maximum fix the width, so the row does not shift as the number grows.
    labelHits->setMinimumWidth(100);
    labelHits->setMaximumWidth(100);
    labelHits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labelHits->setAutoFillBackground(true);
    orv::XTools::setBackgroundColor(
        labelHits,
        orv::XTools::isOrvStyleDark() ? QColor(QStringLiteral("#1d2125")) : QColor(Qt::lightGray));

    buttonDelete =
        createButtonImageIcon(icon_path(QStringLiteral("delete.svg")), QString(), iconSize);
    buttonFind = createButtonImageIcon(icon_path(QStringLiteral("find.svg")), QString(), iconSize);
}

// Extends the line edit's standard menu, which Qt creates afresh for each call, or an empty one if
// there is no line edit. The caller owns the result.
QMenu *PanelSearch::create_history_menu()
{
    QLineEdit *edit = comboPattern->lineEdit();
    QMenu *menu = edit ? edit->createStandardContextMenu() : new QMenu(this);
    menu->addSeparator();
    orv::XAction *remove =
        orv::XMenu::createAction(menu, QStringLiteral("Delete History"), false, false, true, 0);
    QPointer<orv::XComboBox> combo(comboPattern);
    remove->listeners = [combo] {
        if (combo)
            combo->clear();
    };
    // The action belongs to the line edit; it goes with the menu.
    connect(menu, &QObject::destroyed, remove, &QObject::deleteLater);
    return menu;
}

QString PanelSearch::toString() const
{
    return QStringLiteral("pan#%1").arg(number);
}

// Shows a filter in the controls; colour, hit count and history stay as they are.
void PanelSearch::set_content_filter(const orv::find::XContentFilter &filter)
{
    comboPattern->setCurrentText(filter.pattern);
    comboScope->select(unsigned(filter.scope));
    orv::Logger::logFormatted<orv::DEBUG>("PanelSearch::set_content_filter, filter '$'",
                                          filter.toString(true));
    // The switch is set even while the button is hidden.
    buttonRegEx->setChecked(filter.is_reg_ex());
}

void PanelSearch::set_hits(unsigned count)
{
    // Widened before formatting, so a count beyond the int range, such as 3000000000, stays
    // positive.
    labelHits->setText(orv::format1000((long long)count));
}

void PanelSearch::set_hits(const orv::find::XRamLayer &layer)
{
    labelHits->setText(hits_text(layer));
}

// Case counts when the pattern is compared with the stored ones, so "Foo" and "foo" are different
// entries. An empty pattern is ignored.
void PanelSearch::add_history(const QString &pattern)
{
    if (pattern.isEmpty())
        return;
    comboPattern->add_to_history(pattern, Qt::MatchCaseSensitive);
}

QColor PanelSearch::color() const
{
    return colorLabel->color();
}

// Needs build first. Without a stored colour the default set there remains, whereas the history is
// always replaced by the node's list. The history node is created if missing, so reading can
// change the tree.
void PanelSearch::restore_from_node(orv::XNode *nPanSearch)
{
    if (!nPanSearch)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nPanSearch == NULL"));
    if (nPanSearch->hasAttribute(QStringLiteral("color")))
        colorLabel->setCol(
            QColor::fromRgba(QRgb(nPanSearch->getULong(QStringLiteral("color"), 0))));
    orv::XNode *history =
        nPanSearch->getCreateNode(QStringLiteral("SearchHistory"), QString(), nullptr);
    comboPattern->set_data(history->get_string_array(QStringLiteral("pattern")), false);
}

void PanelSearch::save_to_node(orv::XNode *nPanSearch) const
{
    if (!nPanSearch)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nPanSearch == NULL"));
    // Stored as one unsigned number with alpha in the top byte, which fromRgba reads back
    // unchanged: opaque green is 0xFF00FF00, or 4278255360. The attribute and node names must
    // match those in restore_from_node.
    nPanSearch->setULong(QStringLiteral("color"), colorLabel->color().rgba());
    orv::XNode *history =
        nPanSearch->getCreateNode(QStringLiteral("SearchHistory"), QString(), nullptr);
    history->set_string_array(QStringLiteral("pattern"), comboPattern->get_string_items());
}

} // namespace orvFinder
