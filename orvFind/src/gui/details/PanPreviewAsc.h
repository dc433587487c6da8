#pragma once

#include "find/OrvFind.h"
#include "gui/details/PanPreview.h"
#include "gui/previews/HitScroll.h"

#include <orv/AtomicBits.h>
#include <orv/MouseOverMark.h>
#include <orv/PreviewAscii.h>
#include <orv/XProp.h>

#include <QColor>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace orv {
class XLineEdit;
class XMenu;
class XNode;
class XSlider;
namespace find {
class XContentFilter;
class XRamLayer;
} // namespace find
namespace viewText {
class XTextView;
}
} // namespace orv

namespace orvFinder {

class PanelSearch;

// The "Text" tab of the details window: the text preview with up to three coloured layers of
// hit marks (1000 + number of the search panel that fills it), one of them current, stepped
// through with the slider and four buttons beside the text, plus the view options and the
// information line about the character under the mouse. Searches run on the pool on copies of
// the file and the filter; a newer search of a panel stops the older one in the file, and only
// the result of a panel's newest search is shown, and only while the panel exists.
class PanPreviewAsc : public PanPreview
{
    Q_OBJECT

public:
    // View-option bits of bitsConfig.
    enum Bits : unsigned {
        BitRuler = 2,
        BitWrap = 4,
        BitNavigation = 8,
        BitMouseChar = 16,
        BitMouseCharInfo = 32,
        BitMouseWord = 64,
        BitMouseLine = 128,
        BitMouseSentence = 256,
        BitMouseParagraph = 512,
        BitSearchLayer1 = 1024,
        BitSearchLayer2 = 2048,
    };
    static constexpr unsigned defaultBits = BitRuler | BitNavigation | BitSearchLayer1;
    static constexpr unsigned firstLayerId = 1000;
    static constexpr unsigned countPanels = 3;

    PanPreviewAsc();
    ~PanPreviewAsc() override;

    QString type_as_string() const override { return QStringLiteral("PanPreviewAsc"); }
    orv::Preview *get_preview() override { return &preview; }
    // The marks of the text before go; the searches that laid them run again on this text.
    bool open(const QFileInfo &file) override;
    void ini() override;
    void on_enter() override;
    void on_zoom(bool bigger) override;

    void restore_from_node(orv::XNode *node);
    void save_to_node(orv::XNode *node) const;
    // The " Search Layer" button and the information line go into the given tool bar row.
    void set_panel_from_outside(orv::XPanel *row);
    // Shows a result in the layer of panel n; a search of that panel still running is dropped.
    void update_search_results(const FileResult &result, const orv::find::XContentFilter &filter,
                               unsigned n);
    // The Pattern Selection Mode search of the selected text into layer 1002.
    void on_direct_mark_search(const QString &selection);
    // Starts the search typed into the panel.
    void on_search(PanelSearch *panel);
    // The filter's search of the file as it is now, shown in panel n with its query.
    void search_file(const orv::find::XContentFilter &filter, unsigned n);
    void reset_panel_search(PanelSearch *panel);
    void on_mark_increment(bool up);
    void on_mark_to_top(bool first);
    void adapt_slider_navi_pos();
    void on_slider_find_res_val_changed(int value);
    void on_layer_changed(int id);
    void on_layer_color(PanelSearch *panel, const QColor &color);
    void on_pattern_mode_changed(bool on);
    PanelSearch *get_panel_search(unsigned n) const;
    // The two "Copy → Search Field" entries of the context menu.
    void copy_to_search_field_menu(orv::XMenu &menu, const QString &selection);

    // View options and the mouse-over information.
    orv::XMenu *create_sub_menu_filter();
    void sub_menu_filter();
    void apply_bits_config();
    void sync_mouse_over_mark(unsigned bit, int category);
    void on_mouse_over(const orv::viewText::MouseOverMark &mark);
    // The text of the information line for a character at a byte offset.
    static QString char_info_text(QChar ch, qint64 bytePos);

    // The slider's sheet with the handle in that colour.
    static QString slider_style_sheet(const QColor &handle);
    // Whether a search of panel n is on its way.
    bool is_searching(unsigned n) const;
    // Searches of any text preview that still run on the pool.
    static int searches_running();

    orv::PreviewAscii preview;
    orv::AtomicBits bitsConfig;
    orv::viewText::XTextView *textView = nullptr;
    orv::XPanel *panelNavigation = nullptr;
    orv::XSlider *slider = nullptr;
    orv::viewText::MouseOverMark mouseOverMark;
    orv::find::XRamLayer *ramLayerSearch = nullptr;
    orv::XLineEdit *lineEditInfo = nullptr;
    std::array<PanelSearch *, countPanels> panSearch {};
    orv::XPropBool propPatternSelection;

private:
    // One panel's newest search: its number and the stop flag the engine polls.
    struct SearchRun
    {
        unsigned number = 0;
        std::shared_ptr<std::atomic<bool>> stop;
        bool pending = false;
        // The times the file changed under the search since the user started it.
        unsigned rounds = 0;
        // Run again on a text read again, not by the user.
        bool quiet = false;
    };

    orv::find::XRamLayer &layer_of(unsigned n);
    // The panel's typed search; false when it holds nothing to search.
    bool search_panel(PanelSearch *panel);
    void start_search(unsigned n, orv::find::XContentFilter filter, bool direct);
    void stop_search(unsigned n);
    void on_search_done(unsigned n, unsigned number, const QString &path, const FileResult &result,
                        const orv::find::XContentFilter &filter, bool direct,
                        const FileVersion &read);
    void show_result(const FileResult &result, const orv::find::XContentFilter &filter, unsigned n);
    void show_direct_mark_result(const FileResult &result);
    void set_slider_color(const QColor &color);
    void set_slider_maximum(int maximum);
    void enable_slider_later(const QColor &color);
    void scroll_to_active_mark();
    void repoint_layers();

    std::array<SearchRun, countPanels> runs;
    // The ids behind ramLayerSearch and the preview's stepping layer (0: none): adding a layer
    // moves the group's layers, so both pointers are taken anew after every addition.
    unsigned currentLayerId = 0;
    unsigned previewLayerId = 0;
    // A deferred colouring of the slider older than the last colour change is dropped.
    unsigned styleTicket = 0;
    HitScroll hitScroll;
};

} // namespace orvFinder
