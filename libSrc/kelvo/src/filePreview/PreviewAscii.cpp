/*
 * Shows a file or a string as text, with an optional line-number ruler, a note for files shown in
 * part, and navigation between search hits. The public methods mostly pass through to Impl, whose
 * widgets exist after ini() has run, so ini() comes before loading, setting text or changing the
 * font. open_file stores the path and load() does the work; the view then reports back through
 * listeners that refresh ruler and note. A Ctrl-click on a hit selects its layer, and the left and
 * right keys then step through that layer.
 */
#include <orv/PreviewAscii.h>

#include "PreviewAuthor_p.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Platform.h>
#include <orv/XAction.h>
#include <orv/XClipboard.h>
#include <orv/XLabel.h>
#include <orv/XLineInfo.h>
#include <orv/XMemFile.h>
#include <orv/XMenu.h>
#include <orv/XMouseEvent.h>
#include <orv/XOrvKeyEvent.h>
#include <orv/XPanel.h>
#include <orv/XPanelStacked.h>
#include <orv/XRamLayer.h>
#include <orv/XRuler.h>
#include <orv/XStringStream.h>
#include <orv/XTextView.h>
#include <orv/XTextViewModel.h>
#include <orv/XTools.h>

#include <QFileInfo>
#include <QPointer>
#include <QStringList>

#include <algorithm>

namespace orv {

namespace {

const char *const sourceName = "filePreview/plugins/ascView/impl/private_PreviewAsc";

} // namespace

// Holds the widgets and the state of one preview. The widget pointers stay null until ini(), and
// panel doubles as the sign that ini() has run.
class PreviewAscii::Impl
{
public:
    explicit Impl(PreviewAscii *owner)
        : preview(owner)
    { }

    // Checked access to the text view: a call before ini() is reported by name and line instead of
    // passing a null pointer on silently.
    viewText::XTextView *view() const
    {
        if (!textView)
            nullPointerHandling(sourceName, __LINE__, QStringLiteral("textView == NULL"));
        return textView;
    }

    // Builds the page once: the note on top, below it a row with the ruler's panel and the stacked
    // text view. A second call logs an error and leaves the page as it is, so listeners are not
    // attached twice.
    void ini()
    {
        if (panel) {
            Logger::logFormatted<ERROR>("PreviewAscii::Impl::ini - already initialized");
            return;
        }
        panel = new XPanel(true);
        panel->setObjectName(QStringLiteral("PreviewAsc"));
        panel->setMargins(0, 0, 0, 0);
        panel->setSpacing(0);
        shownNote = panel->add(new XLabel);
        shownNote->setWordWrap(true);
        // The note stays hidden until noteShownPart() finds a file that is shown in part.
        shownNote->hide();
        XPanel *row = panel->createPanelHorizontal(true);
        row->setMargins(0, 0, 0, 0);
        panelRuler = row->createPanelHorizontal(false);
        panelRuler->setMargins(0, 0, 0, 0);
        panelRuler->setVisible(false);
        ruler = panelRuler->add(new XRuler, true);
        stacked = row->add(new XPanelStacked(true), true);
        textView = stacked->add(new viewText::XTextView, true);
        view()->set_standard_selection_behaviour(70);
        ruler->set_row_count_creator([this](int row) -> QVariant {
            viewText::XTextViewModel *model = textView ? textView->getTextViewModel() : nullptr;
            if (!model)
                return QStringLiteral("0");
            // A negative row is raised to 0 first, as the cast would turn it into a huge index.
            const unsigned r = unsigned(std::max(0, row));
            const quint32 line = model->lineInfoAt(r).lineNr;
            // A row starts a line when it is the first row or the row before holds another
            // line: the reader marks every piece cut without wrapping the same way.
            if (r == 0 || model->lineInfoAt(r - 1).lineNr != line)
                return format1000(qint64(line) + 1);
            return QString();
        });
        ruler->setListView(textView);
        textView->listenerKeyPress += [this](const XOrvKeyEvent &e) {
            on_key(e);
        };
        textView->listenerMousePress += [this](const XMouseEvent &e) {
            // Without Ctrl, a left click is left to the view's own handling.
            if (e.isLeftButton() && e.isControl())
                on_ctrl_left_click(e);
        };
        textView->setFont(XTools::getMonoFont(16));
        // New content can need wider or narrower line numbers, so the ruler measures itself again.
        textView->listenerModelReset += [this](viewText::XTextView *) {
            ruler->checkWidth();
        };
        // load() does not update the note when it succeeds; that happens here, once the view
        // reports the file as loaded and the model's sizes can be compared.
        textView->listenerFileLoaded += [this](viewText::XTextView *) {
            ruler->checkWidth();
            noteShownPart();
        };
        textView->listenerFontChanged += [this] {
            ruler->checkWidth();
            // The ruler's width depends on the font, so its panel is laid out again after the
            // check.
            panelRuler->re_Layout(true);
        };
        textView->listenerContextMenu = [this] {
            on_context_menu();
        };
    }

    // A file whose rows stop before its end says where on the page.
    void noteShownPart()
    {
        // Text set from a string may have no file model behind it. Both sizes are then 0, and the
        // test below hides the note left by an earlier file.
        auto *model = qobject_cast<viewText::XTextViewModel_File *>(textView->getTextViewModel());
        const quint64 shown = model ? model->memSize() : 0;
        const quint64 total = model ? model->fileSize() : 0;
        // With 1,000 of 5,000 bytes in memory the note appears; with 5,000 of 5,000 it is cleared.
        if (shown >= total) {
            shownNote->clear();
            shownNote->hide();
            return;
        }
        shownNote->setText(xprintF(xt(QStringLiteral("Shown up to line $: the first $ of the "
                                                     "file's $ bytes")),
                                   format1000(qint64(model->countRealLines())),
                                   format1000(qint64(shown)), format1000(qint64(total))));
        shownNote->show();
    }

    // Reads the file at path into the view, for open_file and refresh alike. It returns false when
    // the file is refused or the view fails to load it.
    bool load()
    {
        // A file that is not there, or is there but closed to the user, says why in place of the
        // text before, which would read as this file's, and of an empty view, which would read as
        // an empty file.
        const QString gone = pathRefusal(path);
        // The path is judged first and the file's own refusal is asked for just when the path is
        // in order, so at most one of the two strings has text.
        const QString refusal = gone.isEmpty() ? fileRefusal(path) : QString();
        if (!gone.isEmpty() || !refusal.isEmpty()) {
            const QString said = gone.isEmpty() ? Preview::unreadable_text(refusal)
                                                : Preview::failure_line(path, gone);
            Logger::logFormatted<ERROR>(
                "PreviewAscii::Impl::open_file, problems loading <<<$>>>, $", path, said);
            view()->setText(said, true);
            // The message replaced the file's text, so a note about a partly shown file must go as
            // well.
            noteShownPart();
            return false;
        }
        if (!view()->loadFile(path, autoWrap)) {
            Logger::logFormatted<ERROR>("PreviewAscii::Impl::open_file, problems loading <<<$>>>",
                                        path);
            return false;
        }
        return true;
    }

    // Empties the page but keeps path, so file_info() still names the file and refresh() can load
    // it again. Before ini() there is nothing to empty.
    void close()
    {
        Logger::logFormatted<DEBUG>("PreviewAscii::Impl::close_preview '$'", path);
        if (!textView)
            return;
        textView->close_file();
        // Comes after close_file() so that the note is judged by the closed state of the view.
        noteShownPart();
        ruler->setRowCount(0);
        ruler->update();
    }

    // The left and right keys move the active mark within the current layer; other keys pass
    // through untouched.
    void on_key(const XOrvKeyEvent &e)
    {
        if (!e.isKeyLeft() && !e.isKeyRight())
            return;
        viewText::XTextView *v = view();
        // Consumed before the layer test, so the two keys are taken even when no layer is chosen.
        e.setConsumed(true);
        if (!layer)
            return;
        // The direction is a flag: true for left, false for right.
        layer->move_active_mark_index(e.isKeyLeft());
        v->re_paint();
        // The layer may have no active mark even after the move; then nothing is scrolled and no
        // listener is told.
        if (find::XRam *mark = layer->has_active_mark_index() ? layer->active_mark() : nullptr) {
            v->scrollToRam(*mark);
            viewText::XActiveMark active;
            active.layer = int(layer->id_layer());
            active.index = layer->active_mark_index();
            v->listenerActiveMark.fire(active);
        }
    }

    // Makes the search hit under the mouse the active one and its layer the current one. A click
    // beside every hit changes nothing.
    void on_ctrl_left_click(const XMouseEvent &e)
    {
        QChar ch;
        const int pos = view()->ram_pos_from_mouse(e, ch);
        Logger::logFormatted<DEBUG>("WinTextView::on_ctrl_left_click, ramPos:$, ch => '$'", pos,
                                    QString(ch));
        // The hits laid now belong to the file still loading, not to the text under the mouse.
        if (pos == -1 || textView->isTextPending())
            return;
        find::XRamLayerGroup &group = textView->renderer.layerGroupSearch;
        find::XRamLayer *found = nullptr;
        int index = -1;
        for (find::XRamLayer &l : group.arLayer) {
            // A negative index means that the layer has no hit at this position. The first layer
            // in the group with a hit wins when several overlap.
            index = l.index_mark_from_position(unsigned(pos));
            if (index >= 0) {
                found = &l;
                break;
            }
        }
        if (!found)
            return;
        Logger::logFormatted<DEBUG>("WinTextView::on_ctrl_left_click, index active:$", index);
        // Every layer is cleared before the new mark is set, so the group has one active mark at a
        // time.
        for (find::XRamLayer &l : group.arLayer)
            l.clear_active_mark();
        // From here on on_key() steps through this layer.
        layer = found;
        found->set_active_mark_index(unsigned(index));
        textView->re_paint();
        // The constructor passes this id on to listenerActiveLayer.
        listenerClick.fire(int(found->id_layer()));
    }

    // Builds the menu without showing it. The caller has to delete it, as on_context_menu() does.
    XMenu *contextMenu()
    {
        Logger::logFormatted<DEBUG>("private_PreviewAsc::on_context_menu");
        viewText::XTextView *v = view();
        // Taken once while the menu is built, so the copy action and the extra entries all work
        // with the same text.
        const QString selection = v->getSelectedText(0);
        auto *menu = new XMenu(v);
        // An action can run after the view is gone; the guarded pointer turns null then and the
        // action does nothing.
        QPointer<viewText::XTextView> alive(v);
        if (!selection.isEmpty())
            *menu->createAction(xt(QStringLiteral("Copy Selection"))) += [selection] {
                XClipboard::setText(selection);
            };
        *menu->createActionTT(xt(QStringLiteral("Copy all")), false, false, true, QString()) +=
            [alive] {
                if (alive)
                    XClipboard::setText(alive->getText(10000000));
            };
        menu->addSeparator();
        *menu->createAction(xt(QStringLiteral("Wrap Lines")), true, v->isWrap()) += [alive] {
            if (!alive)
                return;
            // The state is read at the time of the click, not taken from the tick set when the
            // menu was built.
            alive->setWrap(!alive->isWrap());
            alive->reset_model();
        };
        menu->addSeparator();
        // Both hooks also run with an empty selection and must cope with it. The web search
        // entries come before the extra ones.
        if (webSearchMenu)
            webSearchMenu(*menu, selection);
        if (extraMenu)
            extraMenu(*menu, selection);
        return menu;
    }

    void on_context_menu()
    {
        XMenu *menu = contextMenu();
        menu->exec_at_mouse_Pos();
        // The menu is deleted as soon as the call that shows it returns, so each request builds a
        // new one.
        delete menu;
    }

    PreviewAscii *preview;
    XPanel *panel = nullptr;
    XPanel *panelRuler = nullptr;
    XLabel *shownNote = nullptr;
    XRuler *ruler = nullptr;
    viewText::XTextView *textView = nullptr;
    // The absolute path given to the last open_file(); text set from memory does not change it.
    QString path;
    XNode *node = nullptr;
    // Set by set_XRamLayer() or by a Ctrl-click, and not deleted here. It must stay valid while
    // the arrow keys can use it; null means that there is no layer to step through.
    find::XRamLayer *layer = nullptr;
    XPanelStacked *stacked = nullptr;
    // Handed to loadFile(), so a change takes effect with the next load and not on the text
    // already shown.
    bool autoWrap = false;
    std::function<void(XMenu &, const QString &)> extraMenu;
    std::function<void(XMenu &, const QString &)> webSearchMenu;
    XEventListener<std::function<void(int)>> listenerClick;
};

// The list is split on the first call and kept, while each call returns a new set. Suffixes must
// be lower case and without a dot, since can_handle_file() looks them up that way.
std::unordered_set<QString, QHashString> PreviewAscii::get_text_file_extensions()
{
    // 76 suffixes; md, dyn and ewp stand twice, the set holds each once.
    static const QStringList suffixes =
        QStringLiteral("txt c cc cs hxx h cpp hpp css html htm xml eml qml cmake doxygen cbp "
                       "filters md xhtml cfg ini bat cmd sh ses mes dyn sln eww ewp vcproj "
                       "vcxproj json user vssscc vsmdi vspscc int md dyn ewp testrunconfig xslt "
                       "manifest pkgdef rst dotsettings conf yaml list depend java kt py pro "
                       "properties pl jam v2 idx qbk docbook gold stl bdf nas pc gradle iml js "
                       "bas vb def ts log")
            .split(QLatin1Char(' '));
    return std::unordered_set<QString, QHashString>(suffixes.begin(), suffixes.end());
}

// Fills the suffix set and links Impl's click listener to the public one. No widget is built here;
// that is left to ini().
PreviewAscii::PreviewAscii()
    : d(std::make_unique<Impl>(this))
{
    file_extensions = get_text_file_extensions();
    listenerRuler.enable(true);
    listenerActiveLayer.enable(true);
    d->listenerClick.enable(true);
    d->listenerClick += [this](int id) {
        listenerActiveLayer.fire(id);
    };
}

PreviewAscii::~PreviewAscii()
{
    if (is_debug())
        Logger::logFormatted<DEBUG>("PreviewAscii::~PreviewAscii");
}

bool PreviewAscii::open_file(const QFileInfo &file)
{
    Logger::logFormatted<DEBUG>("PreviewAscii::open_file, <<<$>>>", file.absoluteFilePath());
    // Counted before loading, so a failed open counts too and is balanced by close_preview().
    count_open();
    d->path = file.absoluteFilePath();
    return d->load();
}

QString PreviewAscii::name()
{
    return QStringLiteral("Text");
}

void PreviewAscii::from_node(XNode *node)
{
    Preview::from_node(node);
    d->node = node;
}

QWidget *PreviewAscii::widget_preview()
{
    return d->panel;
}

unsigned int PreviewAscii::get_category() const
{
    return CategoryText | CategoryHex;
}

void PreviewAscii::ini()
{
    // Read before d->ini() sets panel; without it a second call would attach the double-click
    // listener again.
    const bool first = d->panel == nullptr;
    d->ini();
    if (!first)
        return;
    d->view()->listenerMouseDoubleClick += [this](const XMouseEvent &) {
        Logger::logFormatted<DEBUG>("PreviewAscii::ini - double click");
        listenerDoubleClick.fire(this);
    };
}

void PreviewAscii::set_font(const QFont &font)
{
    d->view()->setFont(font);
}

QFont PreviewAscii::get_font()
{
    return d->view()->font();
}

QFileInfo PreviewAscii::file_info()
{
    return QFileInfo(d->path);
}

// Shows the content in memory as text. path stays as it was, so file_info() and refresh() still
// refer to the file opened last.
bool PreviewAscii::set_mem_file(const XMemFile &file)
{
    d->view()->setText(file.asString(), true);
    d->noteShownPart();
    return true;
}

void PreviewAscii::set_string(const QString &text)
{
    d->view()->setText(text, true);
    d->noteShownPart();
}

QString PreviewAscii::shown_note() const
{
    // isHidden() asks about the label's own state, so the note is reported even while the page
    // around it is not on screen.
    return d->shownNote && !d->shownNote->isHidden() ? d->shownNote->text() : QString();
}

QString PreviewAscii::type()
{
    return QStringLiteral("PreviewAscii");
}

QString PreviewAscii::author()
{
    return frameworkPreviewAuthor();
}

QString PreviewAscii::toString()
{
    return name() + QStringLiteral(": can handle '") + file_extentions_as_string()
        + QStringLiteral("' ");
}

void PreviewAscii::refresh()
{
    Logger::logFormatted<DEBUG>("PreviewAscii::refresh");
    Logger::logFormatted<DEBUG>("PreviewAscii::Impl::refresh '$'", d->path);
    // Reloads without count_open(), because the file already counts as open.
    d->load();
}

void PreviewAscii::close_preview()
{
    count_close();
    d->close();
}

viewText::XTextView &PreviewAscii::get_XTextView()
{
    return *d->view();
}

void PreviewAscii::set_XRamLayer(find::XRamLayer *layer)
{
    if (!layer)
        nullPointerHandling(sourceName, __LINE__, QStringLiteral("pLayer == NULL"));
    d->layer = layer;
}

void PreviewAscii::set_auto_wrap(bool on)
{
    d->autoWrap = on;
}

bool PreviewAscii::is_auto_wrap() const
{
    return d->autoWrap;
}

void PreviewAscii::set_wrap(bool on)
{
    // Acts on the view at once, unlike set_auto_wrap(), which waits for the next load.
    d->view()->setWrap(on);
}

bool PreviewAscii::is_wrap() const
{
    return d->view()->isWrap();
}

void PreviewAscii::set_ruler(bool on)
{
    // Before ini(), or when the state would not change, listeners hear nothing.
    if (!d->panelRuler || on == is_ruler())
        return;
    d->panelRuler->setVisible(on);
    listenerRuler.fire(on);
}

bool PreviewAscii::is_ruler() const
{
    // isVisible() also depends on the parents, so the answer is false while the page itself is not
    // shown.
    return d->panelRuler && d->panelRuler->isVisible();
}

int PreviewAscii::count_real_lines() const
{
    return d->view()->count_real_lines();
}

void PreviewAscii::set_selection_color(QColor color)
{
    d->view()->set_selection_color(color);
}

// There is one slot for the function: a second call replaces the first, and an empty function
// removes the entries.
void PreviewAscii::add_extra_context_menu(std::function<void(XMenu &, const QString &)> fn)
{
    d->extraMenu = std::move(fn);
}

void PreviewAscii::add_extra_context_menu_web_search(
    std::function<void(XMenu &, const QString &)> fn)
{
    d->webSearchMenu = std::move(fn);
}

// The caller receives the menu and has to delete it.
XMenu *PreviewAscii::create_context_menu()
{
    return d->contextMenu();
}

} // namespace orv
