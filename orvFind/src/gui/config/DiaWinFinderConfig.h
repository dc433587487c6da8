#pragma once

#include "gui/config/ConfigOrvFinder.h"

#include <orv/XDialog.h>
#include <orv/XTypedComboBox.h>

#include <utility>
#include <vector>

class QTextEdit;

namespace orv {
class XButton;
class XCheckBox;
class XComboBox;
class XLabel;
class XLineEdit;
class XPanel;
class XTabWidget;
class XTextEdit;
} // namespace orv

namespace orvFinder {

// The settings dialog: edits a copy of the configuration record on four pages. OK writes the
// controls back into the copy; the language and the disk cache go to the framework directly.
class DiaOrvFinderConfig : public orv::XDialog
{
    Q_OBJECT

public:
    using NumberCombo = orv::XTypedComboBox<unsigned>;

    explicit DiaOrvFinderConfig(QWidget *parent);
    ~DiaOrvFinderConfig() override;

    void setup(const WinFinderConfig &record);
    void set_cfg_from_gui();
    WinFinderConfig config() const { return cfg; }
    unsigned selected_font_scale() const;
    // The size the dialog opens at: 600 x 400, or what its pages ask for where that is more; the
    // bounds then bring it into the screen, where the pages scroll.
    QSize opening_size() const;

    // Runs the dialog on a copy of record: the edited copy when accepted, else a record with
    // countThreads 0.
    static WinFinderConfig exec_stand_alone(QWidget *parent, const WinFinderConfig &record);

    // Makes the item of value current; a value the items lack is added in order first, so OK
    // keeps it.
    static void select_or_add(NumberCombo *combo, unsigned value);
    // One folder per line, sorted; and back, splitting at line ends and ";".
    static QString filter_lines(const WinFinderConfig &record);
    static std::vector<QString> filter_from_text(const QString &text);

    orv::XTabWidget *tabs() const { return tabWidget; }
    // The buttons, for a caller that drives the dialog without a modal loop.
    orv::XButton *buttonOk = nullptr;
    orv::XButton *buttonCancel = nullptr;
    orv::XButton *buttonAddFilter = nullptr;
    orv::XButton *buttonClearFilter = nullptr;
    orv::XButton *buttonClearCache = nullptr;
    orv::XCheckBox *checkCache = nullptr;
    orv::XLineEdit *editCacheSize = nullptr;
    QTextEdit *editFilter = nullptr;
    QTextEdit *editExtensions = nullptr;

private:
    // A tab with the title's translation; its fields scroll where the dialog is too low.
    orv::XPanel *tab_page(const QString &title);
    orv::XPanel *row(orv::XPanel *page, const QString &label, unsigned labelWidth = 140);
    void describe(orv::XPanel *row, const QString &text);
    orv::XCheckBox *checkRow(orv::XPanel *page, const QString &label, bool checked,
                             const QString &description);
    NumberCombo *numberIn(orv::XPanel *line, const std::vector<unsigned> &values, unsigned current);
    NumberCombo *numberRow(orv::XPanel *page, const QString &label,
                           const std::vector<unsigned> &values, unsigned current,
                           const QString &description);
    orv::XLineEdit *folderBlock(orv::XPanel *page, orv::XPanel *head, const QString &text,
                                const QString &title, const QString *start);
    void setup_general(orv::XPanel *page);
    void setup_tree(orv::XPanel *page);
    void setup_text_view(orv::XPanel *page);
    void setup_cache(orv::XPanel *page);
    void setup_favorite_filter(orv::XPanel *content);
    void apply_cache();

    WinFinderConfig cfg;
    orv::XTabWidget *tabWidget = nullptr;
    NumberCombo *comboThreads = nullptr;
    NumberCombo *comboScale = nullptr;
    NumberCombo *comboHexFont = nullptr;
    NumberCombo *comboFont = nullptr;
    NumberCombo *comboAutoLoad = nullptr;
    NumberCombo *comboScope = nullptr;
    orv::XComboBox *comboLang = nullptr;
    orv::XCheckBox *checkStatusBar = nullptr;
    orv::XCheckBox *checkAutoLoad = nullptr;
    orv::XCheckBox *checkDark = nullptr;
    orv::XCheckBox *checkCtrl = nullptr;
    orv::XCheckBox *checkShift = nullptr;
    orv::XCheckBox *checkAlt = nullptr;
    orv::XCheckBox *checkReadOnly = nullptr;
    orv::XCheckBox *checkTradChinese = nullptr;
    orv::XCheckBox *checkConfirmQuit = nullptr;
    orv::XCheckBox *checkRuler = nullptr;
    orv::XCheckBox *checkAutoWrap = nullptr;
    orv::XCheckBox *checkUseStartFolder = nullptr;
    orv::XCheckBox *checkUseRootFolder = nullptr;
    orv::XLineEdit *editStartFolder = nullptr;
    orv::XLineEdit *editHomeFolder = nullptr;
    orv::XLineEdit *editRoot = nullptr;
    // The favourite-filter boxes with the bit each stands for.
    std::vector<std::pair<orv::XCheckBox *, unsigned>> filterChecks;
};

} // namespace orvFinder
