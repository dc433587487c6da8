/*
 * Shows the raw bytes of a file or of a memory block as a hex dump. Opening maps the file
 * read-only and hands the mapped memory to a model that LineComponent paints inside a scroll pane;
 * a note above it tells of a cut or unreadable file. The model merely points into the mapping or
 * into the kept memory file, so releasing either goes together with resetting the model. ini()
 * builds the widgets; before it, most display calls do nothing.
 */
#include <orv/PreviewHex.h>

#include "PreviewAuthor_p.h"
#include "PreviewFailure_p.h"

#include <orv/FileTools.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/Platform.h>
#include <orv/XAction.h>
#include <orv/XClipboard.h>
#include <orv/XFileMapper.h>
#include <orv/XLabel.h>
#include <orv/XMemFile.h>
#include <orv/XMenu.h>
#include <orv/XPanel.h>
#include <orv/XScrollPane.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QFontMetrics>
#include <QPointer>

#include <algorithm>

namespace orv {

namespace {

// The most bytes shown of a file. It is tied to the limit row of LinePainter::lineText:
// 2,000,000,000 / 16 gives 125,000,000 rows, the last one at address 773593F0.
const uint64_t mappingLimit = 2000000000ull;

} // namespace

class PreviewHex::Impl
{
public:
    explicit Impl(PreviewHex *owner)
        : preview(owner)
    { }

    ~Impl()
    {
        if (mapper.isMapped())
            mapper.unMap();
    }

    // Builds the page once. The flag is set first, and a second call logs an error and changes
    // nothing.
    void ini()
    {
        if (initialised) {
            Logger::logFormatted<ERROR>("PreviewHex::Impl::ini - already initialized");
            return;
        }
        initialised = true;
        panel = new XPanel(true);
        panel->setObjectName(QStringLiteral("PreviewHex"));
        panel->setMargins(0, 0, 0, 0);
        shownNote = panel->add(new XLabel);
        shownNote->setWordWrap(true);
        shownNote->hide();
        component = new hexViewer::LineComponent;
        component->listenerContextPress += [this](const XMouseEvent &) {
            on_context_menu();
        };
        // The font comes before setRowHeight(), which measures the component's font.
        component->setFont(XTools::getMonoFont(fontSize));
        setRowHeight();
        component->linePainter.separator = separator;
        pane = new XScrollPane(component);
        panel->add(pane, true);
        pane->showScrollBarHorizontal(false);
        panel->listenerWheelForward += [this](bool forward) {
            on_wheel(forward);
        };
        // A dropped file replaces the shown one through open() directly, without raising the count
        // of open files.
        component->listenerDroppedFile += [this](const QString &file) {
            Logger::logFormatted<DEBUG>("---------------fi:$", file);
            open(QFileInfo(file).absoluteFilePath());
        };
        if (KernelGUI::isOrvStyleDark())
            component->linePainter.colors = HexViewColors::dark();
        panel->listenerMouseDoubleClick += [this](const XMouseEvent &) {
            preview->listenerDoubleClick.fire(preview);
        };
    }

    // Ends the mapping. The model still points at the old memory afterwards, so callers clear it
    // or set it anew before the next paint.
    void release()
    {
        if (mapper.isMapped())
            mapper.unMap();
        mapper.setFileName(QString());
    }

    // Replaces whatever is shown by the file. The old state is dropped first, so each failure
    // below leaves an empty page with a note that gives the reason, and returns false.
    bool open(const QString &filePath)
    {
        release();
        model.clear();
        showModel();
        noteShownPart(0, 0);
        if (dirExists(filePath)) {
            Logger::logFormatted<DEBUG>("PreviewHex::Impl::open_file, directory ! [$]", filePath);
            noteFailure(filePath);
            return false;
        }
        // Covers both an empty file and a length that cannot be determined; noteFailure() words
        // the two cases differently.
        if (getFileLength(filePath) <= 0) {
            Logger::logFormatted<ERROR>("PreviewHex::Impl, file '$' sz == 0", filePath);
            noteFailure(filePath);
            return false;
        }
        path = filePath;
        mapper.setFileName(filePath);
        if (!mapper.mapReadOnly()) {
            Logger::logFormatted<ERROR>("PreviewHex::Impl, cannot read file '$' ", filePath);
            noteFailure(filePath);
            return false;
        }
        uint64_t size = mapper.length();
        // Asked again of the mapper, as the file may have changed since the first check.
        if (size == 0) {
            Logger::logFormatted<ERROR>("PreviewHex::Impl, after open, file '$' sz == 0", filePath);
            release();
            noteFailure(filePath);
            return false;
        }
        if (size > mappingLimit) {
            Logger::logFormatted<WARNING>("HexViewer Limit 2 GB reached, but it's:$, $",
                                          formatBytes(double(size)), filePath);
            // Just the number of shown bytes is cut; mapper.length() keeps the full size for the
            // note.
            size = mappingLimit;
        }
        const char *memory = mapper.mem();
        if (!memory) {
            release();
            Logger::logFormatted<ERROR>("PreviewHex::Impl, cannot map file '$' ", filePath);
            noteFailure(filePath);
            return false;
        }
        // The model is filled before showModel(), which has the pane work out its scroll range
        // anew.
        model.setMemory(memory, size);
        showModel();
        noteShownPart(size, mapper.length());
        // A page step is a thirtieth of the byte count and at least 20: 300 bytes give 20, 3,000
        // give 100. At the size limit it is 66,666,666, which still fits an int.
        pane->set_scroll_page_step_v(int(std::max<uint64_t>(size / 30, 20)));
        pane->scrollToPosV(0);
        return true;
    }

    void close()
    {
        Logger::logFormatted<DEBUG>("PreviewHex::Impl::close_file");
        // A second close ends here, as neither a mapping, a memory file nor a model is left.
        if (!mapper.isMapped() && memFile.isEmpty() && model.isEmpty()) {
            Logger::logFormatted<DEBUG>("PreviewHex::Impl::close_file, already closed");
            return;
        }
        release();
        memFile = XMemFile();
        model.setMemory(memFile.mem(), memFile.length());
        model.clear();
        showModel();
        noteShownPart(0, 0);
    }

    void setMemFile(const XMemFile &file)
    {
        // Kept in a member because the model points into its memory; the pointer is taken from
        // this member, not from the argument.
        memFile = file;
        model.setMemory(memFile.mem(), memFile.length());
        // The model judges emptiness by its pointer, so zero bytes have to be cleared explicitly.
        if (memFile.length() == 0)
            model.clear();
        showModel();
        noteShownPart(0, 0);
    }

    // A file cut at the limit says so on the page, not only in its last row.
    void noteShownPart(uint64_t shown, uint64_t total)
    {
        // Nothing is cut when shown reaches total, and the empty text hides the note. Calling with
        // 0 and 0 therefore clears it.
        showNote(shown >= total
                     ? QString()
                     : xprintF(xt(QStringLiteral("Shown are the first $ of the file's $ bytes")),
                               format1000(qint64(shown)), format1000(qint64(total))));
    }

    // A file the page cannot show says why there, in the system's words where it has them.
    void noteFailure(const QString &filePath)
    {
        // The file's own refusal is preferred, then the path's; the fixed texts below serve when
        // neither has anything to say.
        QString reason = fileRefusal(filePath);
        if (reason.isEmpty())
            reason = pathRefusal(filePath);
        if (reason.isEmpty())
            reason = getFileLength(filePath) == 0 ? QStringLiteral("the file is empty")
                                                  : QStringLiteral("the file cannot be mapped");
        showNote(previewFailureLine(filePath, reason));
    }

    void showNote(const QString &text)
    {
        if (!shownNote)
            return;
        shownNote->setText(text);
        shownNote->setVisible(!text.isEmpty());
    }

    // Connects the model and brings scroll range and picture up to date. It has to run after every
    // change of the model; before ini() it does nothing.
    void showModel()
    {
        if (!component)
            return;
        component->set_model(&model);
        pane->updateScrollDimension();
        component->update();
    }

    void setFontSize(int size)
    {
        Logger::logFormatted<DEBUG>("PreviewHex::set_font_size, szFont:$", size);
        // A size outside 8 to 64 is refused and the former one stays.
        if (size < 8 || size > 64) {
            Logger::logFormatted<ERROR>("private_PreviewHex::set_font_size, szFont:$", size);
            return;
        }
        fontSize = size;
        applyFont();
    }

    // The order matters: the row height is measured from the new font, and the scroll range
    // depends on the row height. Before ini() the size is just remembered, and ini() then uses it.
    void applyFont()
    {
        if (!component)
            return;
        XTools::setFontSize(component, fontSize, false);
        setRowHeight();
        pane->updateScrollDimension();
        component->update();
    }

    // The font's whole height, descenders included, and two pixels of air: a row as high as the
    // font's pixel size cuts off the bottom of g, p and y.
    void setRowHeight()
    {
        component->linePainter.rowHeight = QFontMetrics(component->font()).height() + 2;
    }

    void zoom(bool in)
    {
        // Zooming in stops at 48, below the 64 that setFontSize() accepts. From 64, zooming in
        // changes nothing and zooming out gives 63.
        if (in && fontSize < 48)
            ++fontSize;
        else if (!in && fontSize > 8)
            --fontSize;
        applyFont();
    }

    void on_wheel(bool forward)
    {
        if (!XTools::is_modifier_control()) {
            // Turning the wheel forward scrolls up by one step; with Ctrl held it changes the font
            // size instead.
            pane->scrollRelative(forward ? -1 : 1);
            return;
        }
        zoom(forward);
    }

    // Builds the menu without showing it; the caller disposes of it. The actions check that the
    // component still exists before they touch this object.
    XMenu *contextMenu()
    {
        auto *menu = new XMenu(component);
        QPointer<hexViewer::LineComponent> alive(component);
        *menu->createAction(QStringLiteral("Zoom+")) += [this, alive] {
            if (alive)
                zoom(true);
        };
        *menu->createAction(QStringLiteral("Zoom-")) += [this, alive] {
            if (alive)
                zoom(false);
        };
        menu->addSeparator();
        *menu->createAction(QStringLiteral("Copy Line")) += [this, alive] {
            if (alive)
                copyLine();
        };
        return menu;
    }

    void on_context_menu()
    {
        Logger::logFormatted<DEBUG>("private_PreviewHex::on_context_menu");
        XMenu *menu = contextMenu();
        menu->exec_at_mouse_Pos();
        menu->deleteLater();
    }

    void copyLine()
    {
        // The row last painted under the mouse. It lacks the characters scrolled off to the left,
        // and it stays when the mouse leaves the rows.
        const QString text = component->linePainter.textHovered;
        Logger::logFormatted<DEBUG>("private_PreviewHex::on_copy_line <$>", text);
        XClipboard::setText(text);
    }

    PreviewHex *preview;
    XPanel *panel = nullptr;
    XLabel *shownNote = nullptr;
    XFileMapper mapper;
    bool initialised = false;
    QString path;
    int fontSize = 16;
    bool separator = true;
    hexViewer::LineComponent *component = nullptr;
    XScrollPane *pane = nullptr;
    // Owns no bytes: they belong to mapper after open() and to memFile after setMemFile().
    hexViewer::MemMapModel model;
    XMemFile memFile;
};

PreviewHex::PreviewHex()
    : d(std::make_unique<Impl>(this))
{
    // Stands for any file in listings; can_handle_file() accepts everything without looking at the
    // set.
    file_extensions.insert(QStringLiteral("*"));
}

PreviewHex::~PreviewHex()
{
    if (is_debug())
        Logger::logFormatted<DEBUG>("PreviewHex::~PreviewHex");
}

bool PreviewHex::open_file(const QFileInfo &file)
{
    if (is_debug())
        Logger::logFormatted<DEBUG>("PreviewHex::open_file, <<<$>>>", file.absoluteFilePath());
    // Counted before the attempt, so failed opens count as well and need their close_preview().
    count_open();
    return d->open(file.absoluteFilePath());
}

QString PreviewHex::name()
{
    return QStringLiteral("Hex");
}

QWidget *PreviewHex::widget_preview()
{
    // Null until ini() has built the page.
    return d->panel;
}

unsigned int PreviewHex::get_category() const
{
    return CategoryHex;
}

void PreviewHex::ini()
{
    d->ini();
}

bool PreviewHex::can_handle_file(const QFileInfo &)
{
    return true;
}

QFileInfo PreviewHex::file_info()
{
    return QFileInfo(d->path);
}

bool PreviewHex::set_mem_file(const XMemFile &file)
{
    d->setMemFile(file);
    return true;
}

QString PreviewHex::type()
{
    return QStringLiteral("PreviewHex");
}

QString PreviewHex::author()
{
    return frameworkPreviewAuthor();
}

QString PreviewHex::toString()
{
    return name() + QStringLiteral(": can handle *");
}

QString PreviewHex::note_text() const
{
    // isHidden() looks at the label alone, so the note is returned even when the page is not on
    // screen.
    return d->shownNote && !d->shownNote->isHidden() ? d->shownNote->text() : QString();
}

void PreviewHex::close_preview()
{
    d->close();
    count_close();
}

int PreviewHex::font_size() const
{
    return d->fontSize;
}

void PreviewHex::set_font_size(int size)
{
    d->setFontSize(size);
}

void PreviewHex::zoom_in()
{
    d->zoom(true);
}

void PreviewHex::zoom_out()
{
    d->zoom(false);
}

HexViewColors PreviewHex::colors() const
{
    // Before ini() there is no painter to ask, so default colours are returned.
    return d->component ? d->component->linePainter.colors : HexViewColors();
}

void PreviewHex::set_colors(const HexViewColors &colors)
{
    // Has no effect before ini(), and no repaint is requested: the new colours appear with the
    // next paint.
    if (d->component)
        d->component->linePainter.colors = colors;
}

void PreviewHex::set_svg_default_image(const QString &path)
{
    if (d->component)
        d->component->set_svg_default_image(path);
}

hexViewer::LineComponent *PreviewHex::line_component()
{
    return d->component;
}

XScrollPane *PreviewHex::scroll_pane()
{
    return d->pane;
}

void PreviewHex::copy_line()
{
    if (d->component)
        d->copyLine();
}

XMenu *PreviewHex::create_context_menu()
{
    // Null before ini(); otherwise the caller has to dispose of the menu.
    return d->component ? d->contextMenu() : nullptr;
}

} // namespace orv
