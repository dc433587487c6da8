// The view options of the text page and the information about the character under the mouse.
#include "gui/details/PanPreviewAsc.h"

#include "gui/details/PanelSearch.h"
#include "gui/win/WindowBase.h"

#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XAction.h>
#include <orv/XButton.h>
#include <orv/XLineEdit.h>
#include <orv/XMenu.h>
#include <orv/XTextView.h>
#include <orv/XTextViewModel.h>
#include <orv/XTools.h>
#include <orv/XUTF8_Detector.h>

#include <QPointer>

namespace orvFinder {

namespace {

// One checkable entry of the options menu. The bit serves both as the flag switched in bitsConfig
// and as the id of the action, so it has to be a single flag. The texts are read as Latin-1, and
// an empty toolTip is passed on as an empty string.
struct OptionRow
{
    unsigned bit;
    const char *text;
    const char *toolTip;
};

// Menu order, not bit order.
const OptionRow optionRows[] = {
    {PanPreviewAsc::BitRuler, "Ruler", "Ruler displays line numbers"},
    {PanPreviewAsc::BitWrap, "Wrap", "Wraps lines"},
    {PanPreviewAsc::BitNavigation, "Navigation", "Slider and Buttons on the right side"},
    {PanPreviewAsc::BitSearchLayer1, "1.Search Layer", ""},
    {PanPreviewAsc::BitSearchLayer2, "2.Search Layer", ""},
    {PanPreviewAsc::BitMouseChar, "Mouse over Character", ""},
    {PanPreviewAsc::BitMouseCharInfo, "Mouse over Character-INFO",
     "Together with Mouse over Character"},
    {PanPreviewAsc::BitMouseWord, "Mouse over Word", ""},
    {PanPreviewAsc::BitMouseLine, "Mouse over Line", ""},
    {PanPreviewAsc::BitMouseSentence, "Mouse over Sentence", ""},
    {PanPreviewAsc::BitMouseParagraph, "Mouse over Paragraph", ""},
};

} // namespace

// Ends by applying the options, which uses textView, panelNavigation and the first two search
// panels without a check, so all of these must exist before the row is handed over.
void PanPreviewAsc::set_panel_from_outside(orv::XPanel *row)
{
    orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::set_panel_from_outside");
    orv::XButton *button = row->createButtonIcon(QStringLiteral(" Search Layer"),
                                                 icon_path(QStringLiteral("layer.svg")), QString());
    *button += [this] {
        orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::set_panel_from_outside, AHA");
        sub_menu_filter();
    };
    lineEditInfo = row->create<orv::XLineEdit>();
    lineEditInfo->setReadOnly(true);
    lineEditInfo->setFont(orv::XTools::getMonoFont(14));
    lineEditInfo->setMinimumWidth(400);
    // Whichever flag changed, the whole set is applied again; the direct call below covers the
    // flags as they stand now, before any change is reported.
    bitsConfig.guiThreadListeners += [this](orv::AtomicBits &) {
        apply_bits_config();
    };
    apply_bits_config();
}

// Builds a new menu on each call, with check marks taken from bitsConfig at that moment. The
// caller has to delete it; its destruction then schedules the deletion of the actions, which are
// not its children.
orv::XMenu *PanPreviewAsc::create_sub_menu_filter()
{
    // The actions belong to this panel, so their delayed handlers outlive the menu.
    auto *menu = new orv::XMenu(this);
    menu->enabledToolTips = true;
    menu->setToolTipsVisible(true);
    for (const OptionRow &row : optionRows) {
        orv::XAction *action =
            menu->createActionTT(QString::fromLatin1(row.text), true, bitsConfig.isFlag(row.bit),
                                 true, QString::fromLatin1(row.toolTip), 200);
        action->setID(int(row.bit));
        const unsigned bit = row.bit;
        // The handler reads the new state from the action itself, so if the action is already gone
        // the flag is left as it was.
        QPointer<orv::XAction> self(action);
        action->listeners = [this, bit, self] {
            if (self)
                bitsConfig.set_flag(bit, self->isChecked(), true, true);
        };
        // Connected to the menu, the action goes with it.
        connect(menu, &QObject::destroyed, action, &QObject::deleteLater);
        if (bit == BitNavigation)
            menu->addSeparator();
    }
    menu->addSeparator();
    orv::XAction *reset =
        menu->createActionTT(QStringLiteral("Reset All"), false, false, true, QString(), 200);
    reset->listeners = [this] {
        bitsConfig.reset_flags(true);
    };
    connect(menu, &QObject::destroyed, reset, &QObject::deleteLater);
    return menu;
}

void PanPreviewAsc::sub_menu_filter()
{
    orv::Logger::logFormatted<orv::DEBUG>("PanPreviewAsc::sub_menu_filter");
    orv::XMenu *menu = create_sub_menu_filter();
    menu->exec_at_mouse_Pos();
    // The menu has closed by now, but deletion waits for the event loop, and the actions follow
    // only after the menu's destroyed signal.
    menu->deleteLater();
}

// Brings the page in line with bitsConfig and may run any number of times. With defaultBits (2 + 8
// + 1024 = 1034) the ruler, the navigation and the first search panel show, while wrapping, the
// second panel and the information line are off. The third search panel is not governed by a flag
// here.
void PanPreviewAsc::apply_bits_config()
{
    const bool wrap = bitsConfig.isFlag(BitWrap);
    // A wrap change resets the text model, so this is done only on a real difference and not for
    // every other option; before a text has a model there is nothing to reset.
    if (preview.is_wrap() != wrap) {
        preview.set_wrap(wrap);
        if (textView->getTextViewModel())
            textView->reset_model();
    }
    preview.set_ruler(bitsConfig.isFlag(BitRuler));
    panelNavigation->setVisible(bitsConfig.isFlag(BitNavigation));
    sync_mouse_over_mark(BitMouseChar, 20);
    sync_mouse_over_mark(BitMouseWord, 30);
    sync_mouse_over_mark(BitMouseSentence, 45);
    sync_mouse_over_mark(BitMouseLine, 40);
    sync_mouse_over_mark(BitMouseParagraph, 50);
    // Comes after the five calls above, since each of them may have added or removed a mark.
    textView->renderer.layerMouseOver.adapt_layers_order();
    textView->re_paint();
    panSearch[0]->setVisible(bitsConfig.isFlag(BitSearchLayer1));
    panSearch[1]->setVisible(bitsConfig.isFlag(BitSearchLayer2));
    if (lineEditInfo)
        lineEditInfo->setVisible(bitsConfig.isFlag(BitMouseCharInfo));
}

// Makes the layer hold a mark of this category exactly when the bit is set. If both already agree
// nothing happens, so an existing mark keeps its range. A new mark carries only its id;
// on_mouse_over gives it a range later.
void PanPreviewAsc::sync_mouse_over_mark(unsigned bit, int category)
{
    orv::find::XRamLayer &layer = textView->renderer.layerMouseOver;
    const bool has = layer.contains_mark(category);
    if (!bitsConfig.isFlag(bit) && has) {
        layer.remove_mark(category);
    } else if (bitsConfig.isFlag(bit) && !has) {
        orv::find::XRam mark;
        mark.id = category;
        layer.add_mark(mark);
    }
}

// Takes one UTF-16 unit, so half of a surrogate pair would be described on its own. All four texts
// go into one arg call, which fills the markers in a single pass; a shown '%' is therefore not
// mistaken for a marker.
QString PanPreviewAsc::char_info_text(QChar ch, qint64 bytePos)
{
    orv::XUtf8_Info info;
    info.ch = ch;
    info.decode();
    return QStringLiteral("%1  %2  %3 byte-pos:%4")
        .arg(QString(ch), info.hex, info.toHTML(), orv::format1000(bytePos));
}

// Moves the marks placed by sync_mouse_over_mark to the new ranges; a category that is switched
// off has no entry in the layer and is passed over. Each mark is replaced whole, id included, so
// the incoming ones must carry their category or they would not be recognised next time.
void PanPreviewAsc::on_mouse_over(const orv::viewText::MouseOverMark &mark)
{
    mouseOverMark = mark;
    orv::find::XRam charRange;
    bool charFound = false;
    for (orv::find::XRam &m : textView->renderer.layerMouseOver) {
        if (m.is_category_char()) {
            m = mark.markChar;
            charRange = mark.markChar;
            charFound = true;
        } else if (m.is_category_word()) {
            m = mark.markWord;
        } else if (m.is_category_paragraph()) {
            m = mark.markParagraph;
        } else if (m.is_category_line()) {
            m = mark.markLine;
        } else if (m.is_category_sentence()) {
            m = mark.markSentence;
        }
    }
    textView->re_paint();
    // charFound needs the character mark in the layer, so the information line is filled only with
    // both BitMouseChar and BitMouseCharInfo set. On each early return the line keeps its previous
    // text.
    if (!bitsConfig.isFlag(BitMouseCharInfo) || !charFound || !charRange.isValid())
        return;
    const QString text = textView->textFromMarkRam(charRange);
    // A character outside the basic plane, such as U+1F600, takes two QChars and is skipped here.
    if (text.size() != 1)
        return;
    const QString info = char_info_text(text.at(0), charRange.start);
    // The text is set in a separate call that may run after the line edit is destroyed, hence the
    // guarded pointer and the copied string.
    QPointer<orv::XLineEdit> line(lineEditInfo);
    orv::qt::run_in_Gui_Thread(
        [line, info] {
            if (line)
                line->setText(info);
        },
        0);
}

} // namespace orvFinder
