#pragma once

#include <orv/XPanel.h>
#include <orv/XTypedComboBox.h>

#include <QColor>
#include <QString>

#include <cstdint>

class QMenu;

namespace orv {
class XButton;
class XColorLabel;
class XComboBox;
class XLabel;
class XNode;
namespace find {
class XContentFilter;
class XRamLayer;
} // namespace find
} // namespace orv

namespace orvFinder {

// One search row of the text preview: the search field with its own history, the regular
// expression toggle, the layer's colour swatch, the scope, the hit count and the delete and find
// buttons. The text preview wires what the buttons and the swatch do.
class PanelSearch : public orv::XPanel
{
    Q_OBJECT

public:
    PanelSearch();
    ~PanelSearch() override;

    // Creates the widgets; its layer is 1000 + number.
    void build(unsigned number);
    QString toString() const override;
    void set_content_filter(const orv::find::XContentFilter &filter);
    void set_hits(unsigned count);
    // The hits of a search's layer, with "+" where its marks reached the cap.
    void set_hits(const orv::find::XRamLayer &layer);
    // Appends the pattern unless an item has exactly this text; empty patterns are ignored.
    void add_history(const QString &pattern);
    QColor color() const;
    // A "PanSearch" node: its "color" and the "SearchHistory" child's "pattern" list.
    void restore_from_node(orv::XNode *nPanSearch);
    void save_to_node(orv::XNode *nPanSearch) const;
    // The search field's context menu (the line edit's own entries and "Delete History"); the
    // caller owns it.
    QMenu *create_history_menu();
    static QColor default_color(unsigned number);

    orv::XComboBox *comboPattern = nullptr;
    orv::XButton *buttonRegEx = nullptr;
    orv::XLabel *labelHits = nullptr;
    orv::XColorLabel *colorLabel = nullptr;
    orv::XButton *buttonDelete = nullptr;
    orv::XButton *buttonFind = nullptr;
    orv::XTypedComboBox<unsigned> *comboScope = nullptr;
    uint32_t number = 0;
};

} // namespace orvFinder
