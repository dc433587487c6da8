/*
 * Shows a text model in a scrolling list and ties loading, wrapping, selection and scrolling to
 * it. Small files are cut into rows at once; bigger ones go to a worker, and the GUI thread
 * installs the result only if the counter it was started with, generation or resetTicket, has not
 * moved on. Mouse events are turned into a row, then a character, then byte positions in the text,
 * and marks, listeners and clipboard code work with these byte ranges. A new model must come in
 * through setModelTextView, which outdates running work and drops the selection in the old text.
 */
#include <orv/XTextView.h>

#include "BidiRow_p.h"
#include "TextBytes_p.h"

#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/XAction.h>
#include <orv/XClipboard.h>
#include <orv/XContentFilter.h>
#include <orv/XGrowable.h>
#include <orv/XLineInfo.h>
#include <orv/XLinesMetric.h>
#include <orv/XMenu.h>
#include <orv/XStringStream.h>
#include <orv/XTextViewModel.h>
#include <orv/XTools.h>

#include <QFileInfo>
#include <QPointer>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace orv::viewText {

namespace {

// Longest piece of a line in bytes, 65536, while lines are not wrapped. The background load and
// the unwrapped re-cut share it, so both cut the same rows.
constexpr unsigned int kOpenPiece = 0x10000;
// Category of the selection's mark. getSelectedText and hasSelectedText add their index to it, so
// index 1 looks for category 71.
constexpr int kSelectionCategory = 70;
// Most bytes that get_string, "Copy all" and a selection made with the mouse hand over at once.
constexpr quint64 kTextLimit = 10000000;
// The real line around the mouse is read this far on each side of the row's piece.
constexpr quint64 kSentenceReach = 64 * 1024;

// One limit for all views of the process, 4 MiB until setSyncLoadLimit changes it. loadFile
// compares the file size with it and reset_model the size of the text, and both go to a worker
// only above it.
std::atomic<quint64> &syncLoadLimit()
{
    static std::atomic<quint64> limit {4ull * 1024 * 1024};
    return limit;
}

// Runs the job on the global pool and hands its result to done on the GUI thread, unless the
// view is gone by then.
template<typename Result>
void offGuiThread(XTextView *view, std::function<Result()> job, std::function<void(Result)> done)
{
    // The guard is made on the GUI thread and tested only in the callback there. A test in the
    // worker would prove nothing, as the view could be destroyed before done runs.
    QPointer<XTextView> guard(view);
    QThreadPool::globalInstance()->start([guard, job = std::move(job), done = std::move(done)] {
        // The callback copies only this pointer, however big the result is; the result itself is
        // moved out once, into done.
        auto result = std::make_shared<Result>(job());
        XTools::run_in_gui_thread(
            [guard, done, result] {
                if (guard)
                    done(std::move(*result));
            },
            0);
    });
}

// The byte position of a column of the text that the rows from first on make, each row decoded
// on its own as the view shows it; -1 past the rows.
qint64 byteOfColumn(XTextViewModel &m, int first, int column)
{
    // With rows of 5 and 7 columns, column 8 leaves 3 for the second row and gives that row's
    // start plus byteAt(3). Column 5 still belongs to the first row, so the end of a range stays
    // at the end of its row and does not jump to the next one.
    for (int row = first; row >= 0 && row < m.rowCount(); ++row) {
        const XLineInfo &li = m.lineInfoAt(unsigned(row));
        const XByteColumns columns = m.rowColumns(row);
        if (column <= columns.columnCount())
            return qint64(li.posMemory) + columns.byteAt(column);
        column -= columns.columnCount();
    }
    return -1;
}

} // namespace

QString XActiveMark::toString() const
{
    return isValid() ? xprintF("layer:$, index:$", layer, index)
                     : QStringLiteral("active-mark-not-valid");
}

QString SearchParameter::toString() const
{
    return xprintF("sSearch:'$', ", sSearch)
        + xprintF("Scope:$",
                  find::XContentFilter::scope_to_string(find::XContentFilter::Scope(scope)));
}

void XTextView::setSyncLoadLimit(quint64 bytes)
{
    syncLoadLimit().store(bytes);
}

// Wires the view's own listeners to its handlers. Selecting with the mouse shows a mark only after
// set_standard_selection_behaviour, which adds the mark and the listener that fills it.
XTextView::XTextView()
    : selectionColor(KernelGUI::isOrvStyleDark() ? QColor(142, 0, 0) : QColor(Qt::cyan))
{
    renderer.setListView(this);
    resizeTimer = new QTimer(this);
    resizeTimer->setSingleShot(true);
    resizeTimer->setInterval(100);
    // Each resize starts the 100 ms anew, so a drag of the window's edge costs one re-cut.
    // Wrapping is asked for again because it may have been turned off while the timer ran.
    connect(resizeTimer, &QTimer::timeout, this, [this] {
        if (wrap)
            reset_model();
    });
    listenerResized += [this] {
        // Re-cut once the size has settled.
        if (wrap)
            resizeTimer->start();
    };
    listenerMouseMove += [this](const XMouseEvent &e) {
        on_roll_over(e);
    };
    listenerEnterLeave += [this](bool entered) {
        if (!entered)
            onMouseEnter(false);
    };
    sliderEventsVertical.listenerValueChanged += [this](int) {
        on_update_mark_viewport();
    };
    listenerMousePress += [this](const XMouseEvent &e) {
        // Cleared first, so that a press with another button or with a meta key held cannot leave
        // an earlier press in force for the next release.
        pressed = false;
        if (e.isLeftButton(true) && !e.isAnyMetaKey()) {
            pressed = true;
            on_mouse_press(e);
        }
    };
    listenerMouseDrag += [this](const XMouseEvent &e) {
        if (e.isLeftButton() && !e.isAnyMetaKey())
            on_mouse_drag(e);
    };
    listenerMouseRelease += [this](const XMouseEvent &e) {
        if (pressed && !e.isAnyMetaKey())
            on_mouse_release(e);
        pressed = false;
    };
    listenerWheelForward += [this](bool forward) {
        zoom(forward);
    };
    setFocusPolicy(Qt::WheelFocus);
}

XTextView::~XTextView()
{
    // The model goes before the delegate it is painted by.
    QAbstractItemModel *old = model();
    // The model is detached before it is deleted, so the base class destructor finds no pointer to
    // a deleted model. Qt's item views do not own their model, hence the delete by hand.
    QAbstractItemView::setModel(nullptr);
    delete old;
}

// Runs for every turn of the wheel but acts only while Control is held. Sizes stay within 5 to 48:
// 47 still grows to 48, where growing stops, and 6 still shrinks to 5, where shrinking stops.
void XTextView::zoom(bool forward)
{
    if (!XTools::is_modifier_control())
        return;
    const int size = XTools::fontSize(this, 12);
    if (forward) {
        if (size >= 48) {
            Logger::logFormatted<DEBUG>("XTextView::zoom, size:$, at the largest", size);
            return;
        }
        setFont(XTools::getMonoFont(size + 1));
    } else {
        if (size < 6) {
            Logger::logFormatted<DEBUG>("XTextView::zoom, size:$, at the smallest", size);
            return;
        }
        setFont(XTools::getMonoFont(size - 1));
    }
}

// For a file above the limit, true means only that the load has begun: the old text stays until
// the worker is done, and a failure after that is only logged. Callers that need the new text wait
// for listenerFileLoaded.
bool XTextView::loadFile(const QString &path, bool detectWrap)
{
    if (path.isEmpty()) {
        Logger::logFormatted<ERROR>("XTextView::loadFile, sFile.isEmpty()");
        return false;
    }
    if (!fileExists(path)) {
        Logger::logFormatted<ERROR>("XTextView::loadFile, '$' does not exist", path);
        return false;
    }
    // Raised before anything is opened, so a background load begun earlier is dropped when it
    // comes back.
    const quint64 gen = ++generation;
    if (quint64(QFileInfo(path).size()) <= syncLoadLimit().load()) {
        XTextViewModel_File *m = XTextViewModel_File::openFile(path);
        if (!m) {
            Logger::logFormatted<ERROR>("XTextView::loadFile, problems with '$'", path);
            return false;
        }
        installLoaded(m, detectWrap);
        return true;
    }
    ++busy;
    renderer.searchLayersShown = false;
    viewport()->update();
    const quint64 maxShown = XTextViewModel_File::maxShownBytes();
    offGuiThread<std::shared_ptr<RowCut>>(
        this,
        [path, maxShown]() -> std::shared_ptr<RowCut> {
            std::shared_ptr<TextBytes> bytes = TextBytes::mapFile(path, maxShown);
            return bytes ? cutRows(std::move(bytes), kOpenPiece) : nullptr;
        },
        [this, gen, path, detectWrap](std::shared_ptr<RowCut> cut) {
            // Counted down before the test for a newer load, since an overtaken load was counted
            // up as well and would otherwise leave busy above zero for good.
            --busy;
            if (gen != generation)
                return; // overtaken by a newer text
            if (!cut) {
                Logger::logFormatted<ERROR>("XTextViewModel_File::open, problems with '$'", path);
                Logger::logFormatted<ERROR>("XTextView::loadFile, problems with '$'", path);
                return;
            }
            // The model is a QObject and belongs to the thread that makes it, so it is made here
            // on the GUI thread; the worker delivers rows only.
            auto *m = new XTextViewModel_File();
            m->adoptRows(std::move(cut));
            installLoaded(m, detectWrap);
        });
    return true;
}

// Puts a freshly filled model in place, for the direct and the background load alike. The model
// has to be set before reset_model, which works on the view's current model. A big text is wrapped
// on a worker, so listenerFileLoaded can fire while the unwrapped rows still show.
void XTextView::installLoaded(XTextViewModel *m, bool detectWrap)
{
    // An upper estimate in pixels from the widest row: a longest line of 100 with an X of 8 pixels
    // gives 800.
    setMaxLineLength(m->longestLine()
                     * unsigned(XTools::width_str_pixel(fontMetrics(), QLatin1Char('X'))));
    setModelTextView(m, true);
    // Detection sets wrap both ways: text found to be of three-byte characters turns it on, other
    // text turns it off, whatever it was before. Without detectWrap the present setting stays.
    if (detectWrap)
        wrap = m->detect_UTF8(1024).is3BytesType();
    if (wrap)
        reset_model();
    // An empty file has no first row to go to.
    if (m->rowCount() > 0)
        scrollToRow(0);
    listenerFileLoaded.fire(this);
}

// Works on the calling thread whatever the length. The change of model also outdates a file load
// still running, so that file cannot replace this text later.
void XTextView::setText(const QString &text, bool deleteOld)
{
    XTextViewModel_File *m = XTextViewModel_File::fromString(text);
    setMaxLineLength(m->longestLine()
                     * unsigned(XTools::width_str_pixel(fontMetrics(), QLatin1Char('X'))));
    setModelTextView(m, deleteOld);
    if (m->rowCount() > 0)
        scrollToRow(0);
}

void XTextView::close_file()
{
    Logger::logFormatted<DEBUG>("XTextView::close_file");
    // A newly made model takes the place of the file's instead of none at all, so getTextViewModel
    // still finds one.
    setModelTextView(new XTextViewModel_Generated(), true);
}

void XTextView::setModelTextView(XTextViewModel *m, bool deleteOld)
{
    // Loads and re-cuts still running belong to the model that goes.
    ++generation;
    ++resetTicket;
    renderer.searchLayersShown = true;
    // The renderer gets the new model before setModelStringList is told what to do with the old
    // one, so it is not left with a model that may be deleted.
    renderer.setStringListModel(m);
    // The mark holds byte positions of the old text, which would select unrelated bytes in the new
    // one. The cursor fields below are dropped for the same reason.
    if (find::XRam *mark = selectionMark())
        mark->setInvalid();
    keyAnchor = -1;
    cursorAtEnd = false;
    cursorKept = -1;
    setModelStringList(m, deleteOld);
    setItemDelegate(&renderer);
}

// Null while no model is set or when the model is of another class; callers test for it.
XTextViewModel *XTextView::getTextViewModel() const
{
    return qobject_cast<XTextViewModel *>(model());
}

// Cuts the rows again for the present width, font and wrap setting. Small texts are cut in this
// call. Big ones are cut on a worker, so on return the old rows may still be in place;
// listenerModelReset tells when the new ones are.
void XTextView::reset_model()
{
    XTextViewModel *m = getTextViewModel();
    if (!m) {
        Logger::logFormatted<ERROR>("XTextView::reset_model");
        return;
    }
    const XUTF8_Detector detector = m->detect_UTF8(1024);
    const bool three = detector.is3BytesType();
    const QFontMetrics metrics(font());
    int charWidth = three ? metrics.tightBoundingRect(QString(QChar(0x695A))).width() + 1
                          : metrics.tightBoundingRect(QStringLiteral("W")).width();
    // The divisor below must not be 0, which a font without a visible glyph for the sample
    // character could give.
    charWidth = std::max(1, charWidth);
    renderer.setChinese(three);
    const int columns = viewport()->width() / charWidth;
    // Columns become bytes through this factor: a viewport of 800 pixels and characters of 10 give
    // 80 columns, and a factor of 3 makes pieces of at most 240 bytes.
    const int factor = detector.get_factor_for_gui();
    // A piece holds at least one character of four bytes.
    const unsigned int maxBytes = wrap ? unsigned(std::max(4, factor * columns)) : kOpenPiece;
    // Last step of both ways. begin_Reset_Model must have been called before it, as both branches
    // call end_Reset_Model. The longest line is set before the reset ends, so that views told of
    // the reset find the new width.
    auto finish = [this, m, columns, charWidth](bool ok) {
        if (ok) {
            const int cols = wrap ? columns : int(m->longestLine());
            m->setLongestLine(unsigned(cols * charWidth));
            m->end_Reset_Model();
            // The new rows drop the current one: the cursor goes back to the row of its text.
            if (cursorKept >= 0)
                setCursorRow(m->logicalRow(unsigned(cursorKept)));
            listenerModelReset.fire(this);
        } else {
            m->end_Reset_Model();
            Logger::logFormatted<ERROR>("XTextView::reset_model, problems with reopen");
        }
    };
    auto *fileModel = qobject_cast<XTextViewModel_File *>(m);
    if (fileModel && fileModel->isOpen()
        && quint64(std::max(0, m->bytesCount())) > syncLoadLimit().load()) {
        // A big text is cut on a worker; the newest request wins.
        const quint64 ticket = ++resetTicket;
        ++busy;
        offGuiThread<std::shared_ptr<RowCut>>(
            this, fileModel->rowCutter(maxBytes),
            [this, ticket, fileModel, finish](std::shared_ptr<RowCut> cut) {
                --busy;
                // This test must come before fileModel is touched: the pointer is a plain one, and
                // after a change of model, which also raises resetTicket, it may point to a
                // deleted object.
                if (ticket != resetTicket || !cut)
                    return;
                // The reset begins only now, with the rows at hand, so the old rows can be shown
                // and clicked while the worker cuts.
                fileModel->begin_Reset_Model();
                fileModel->adoptRows(std::move(cut));
                finish(true);
            });
        return;
    }
    // Raised for a direct cut too, or a worker still running for an older width would replace
    // these rows when it finishes.
    ++resetTicket;
    m->begin_Reset_Model();
    finish(m->reset(maxBytes));
}

void XTextView::setWrap(bool on)
{
    if (wrap == on)
        return;
    wrap = on;
    reset_model();
}

// QWidget::setFont is not virtual: a call through a QWidget pointer changes the font but skips the
// background and listenerFontChanged.
void XTextView::setFont(const QFont &f)
{
    QWidget::setFont(f);
    // The dark style's background, so the text stays readable.
    setBackground(KernelGUI::isOrvStyleDark() ? QColor(QStringLiteral("#232629"))
                                              : QColor(Qt::white));
    listenerFontChanged.fire();
}

// Sets the view up in one call and returns it for chaining. Size 0 keeps the present font, and
// without standard no selection mark is made.
XTextView *XTextView::set_args(const QString &text, XGrowable growable, unsigned int size,
                               bool standard)
{
    setText(text, true);
    applyGrowable(this, growable);
    if (size != 0)
        setFont(XTools::getMonoFont(int(size)));
    if (standard)
        set_standard_selection_behaviour(kSelectionCategory);
    return this;
}

void XTextView::scrollToRow(int row)
{
    if (getTextViewModel())
        scrollIndexInView(row, "XTextView");
}

// Scrolls down to the row that holds the mark's start, makes it the cursor's row, then scrolls
// sideways if the mark begins beyond the viewport's width. A negative start, or one that no row
// holds, is logged and leaves the view as it was.
void XTextView::scrollToRam(const find::XRam &mark)
{
    XTextViewModel *m = getTextViewModel();
    if (!m) {
        Logger::logFormatted<DEBUG>("XTextView::scrollToRam, model == nullptr");
        return;
    }
    // The mark lies in the file still loading, not in the text shown.
    if (isTextPending())
        return;
    const int row = mark.start < 0 ? -1 : m->logicalRow(unsigned(mark.start));
    if (row < 0) {
        Logger::logFormatted<ERROR>("XTextView::scrollToRam, row < 0 !");
        return;
    }
    scrollToRow(row);
    // The keys go on from the hit in sight.
    setCursorRow(row);
    keyAnchor = -1;
    cursorAtEnd = false;
    const XLineInfo &li = m->lineInfoFromRamPos(unsigned(mark.start));
    const QString text = m->stringAtRow(row);
    if (quint64(mark.start) < li.posMemory)
        return;
    // Positions are now relative to the row and are cut at its length below: for a row at 100 with
    // 50 bytes, a mark from 120 to 200 becomes 20 to 50.
    const quint64 rel0 = quint64(mark.start) - li.posMemory;
    const quint64 rel1 = mark.end > mark.start ? quint64(mark.end) - li.posMemory : rel0;
    const XByteColumns columns = m->rowColumns(li, text);
    const int a = columns.columnAt(int(std::min<quint64>(rel0, li.length)));
    const int b = columns.columnAt(int(std::min<quint64>(rel1, li.length)));
    const QFontMetrics metrics(font());
    int xa = 0;
    int xb = 0;
    if (BidiRow::needed(text)) {
        // The row shows right-to-left words in their own order: the mark's place is read from
        // the row's layout, from its leftmost to its rightmost pixel.
        const BidiRow laid(text, font(), viewport(),
                           XTools::width_str_pixel(metrics, QLatin1Char('\t')));
        // A mark without length still asks for one character, so that there is a place to scroll
        // to.
        const auto spans = laid.spans(a, std::max(b, a + 1));
        if (!spans.empty()) {
            xa = spans.front().first;
            xb = spans.back().second;
        }
    } else {
        xa = XTools::width_str_pixel(metrics, text, a);
        xb = XTools::width_str_pixel(metrics, text, b);
    }
    QScrollBar *bar = horizontalScrollBar();
    if (!bar)
        nullPointerHandling("components/viewText/XTextView", 877,
                            QStringLiteral("scrollBar == NULL"));
    const int width = viewport()->width();
    // Brings the mark's end to the right edge: with xa 900, xb 950 and a width of 800 the bar goes
    // to 150. A mark that begins within the first viewport width sends the bar back to 0.
    bar->setValue(xa >= width ? xb - width : 0);
}

// Gives the bytes from the start of the top row to the end of the bottom row, rows being looked up
// 5 pixels inside the edges. When no row lies at one of the two points, as with a text shorter
// than the viewport, out keeps what the caller put in.
void XTextView::calc_mark_viewport(const XTextViewModel *m, find::XRam &out) const
{
    if (!m)
        return;
    const QRect port = viewport()->rect();
    const int top = rowAt(QPoint(port.x() + 5, port.y() + 5));
    const int bottom = rowAt(QPoint(port.x() + 5, port.height() - 5));
    if (top < 0 || bottom < 0)
        return;
    auto *self = const_cast<XTextViewModel *>(m);
    const XLineInfo &first = self->lineInfoAt(unsigned(top));
    const XLineInfo &last = self->lineInfoAt(unsigned(bottom));
    out.start = qint32(first.posMemory);
    out.end = qint32(last.posMemory + last.length);
}

void XTextView::on_update_mark_viewport()
{
    find::XRam range;
    calc_mark_viewport(getTextViewModel(), range);
    listenerViewport.fire(range);
}

int XTextView::ram_pos_from_mouse(const XMouseEvent &e, QChar &ch)
{
    int bytes = 0;
    return charUnderMouse(e, ch, bytes);
}

// The way from pixel to byte that pressing, dragging and ram_pos_from_mouse share. Returns the
// byte position of the character under the mouse and sets ch and bytes; -1 means no model, no row
// or no character there. It also moves the hovered row and fires listenerRowText, so a call is
// more than a query.
int XTextView::charUnderMouse(const XMouseEvent &e, QChar &ch, int &bytes)
{
    XTextViewModel *m = getTextViewModel();
    if (!m)
        return -1;
    const int row = rowAt(e.pos());
    if (row < 0)
        return -1;
    renderer.mouseOverRow = row;
    const int x = translate_With_Scrollbars(e.pos().x());
    const QString text = m->stringAtRow(row);
    listenerRowText.fire(text);
    const int idx = XLinesMetric::indexFromString(text, font(), x);
    // The character at idx: past the text there is none.
    if (idx < 0 || idx >= text.length())
        return -1;
    ch = text.at(idx);
    const XLineInfo &li = m->lineInfoAt(unsigned(row));
    const XByteColumns columns = m->rowColumns(li, text);
    bytes = columns.bytesAt(idx);
    if (bytes <= 0)
        return -1;
    // Character index and byte offset differ once a character takes several bytes: in a row at 100
    // that reads "aéb" in UTF-8, index 1 gives position 101 with bytes 2, and index 2 gives 103.
    return int(li.posMemory) + columns.byteAt(idx);
}

void XTextView::on_mouse_press(const XMouseEvent &e)
{
    QChar ch;
    int n = 0;
    anchor = charUnderMouse(e, ch, n);
    selectionRange = find::XRam();
    keyAnchor = -1;
    cursorAtEnd = false;
    // Keeps the range of the press alone. on_mouse_release compares with it to tell a click from a
    // drag.
    pressRange = find::XRam();
    Logger::logFormatted<DEBUG>("XTextView::on_mouse_press, pt:$, ramPos:$, ch => '$'",
                                translate_With_Scrollbars(e.pos()), anchor, QString(ch));
    if (anchor >= 0) {
        selectionRange = find::XRam(anchor, anchor + n);
        pressRange = selectionRange;
        listenerSelection.fire(selectionRange);
        setFocus(Qt::MouseFocusReason);
        return;
    }
    // A press beside the text drops the selection, except with multiSelect, where it stays.
    if (multiSelect)
        return;
    Logger::logFormatted<DEBUG>(4, "XTextView::on_mouse_press, no multi sel !");
    set_selection_1_to_invalid();
    viewport()->update();
}

// With the anchor at 10, a one-byte character under the mouse at 14 gives 10 to 15, and the mouse
// at 4 gives 4 to 10. Off the text nothing changes, so the range last reached stays selected.
void XTextView::selectTo(const XMouseEvent &e)
{
    QChar ch;
    int n = 0;
    const int pos = charUnderMouse(e, ch, n);
    if (pos < 0)
        return;
    // Both ways the range reaches to the anchor, also after the mouse crossed it.
    if (pos < anchor)
        selectionRange = find::XRam(pos, anchor);
    else
        selectionRange = find::XRam(anchor, pos + n);
    listenerSelection.fire(selectionRange);
}

void XTextView::on_mouse_drag(const XMouseEvent &e)
{
    selectTo(e);
}

void XTextView::on_mouse_release(const XMouseEvent &e)
{
    Logger::logFormatted<DEBUG>("XTextView::on_mouse_release, $", e.toString());
    selectTo(e);
    // A click leaves the range of the press, so it does not replace what the clipboard code holds
    // as the selection.
    if (selectionRange.isValid() && selectionRange != pressRange)
        offerSelection();
}

void XTextView::onMouseEnter(bool entered)
{
    if (entered)
        return;
    renderer.mouseOverRow = -1;
    viewport()->update();
}

// Makes the mark of the given category and lets listenerSelection fill it. Call it once per view,
// as each call adds one more listener. The view's own code looks for the selection under
// kSelectionCategory, so a mark of another category is painted but not found by offerSelection or
// getSelectedText(0).
void XTextView::set_standard_selection_behaviour(int category)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    find::XRamLayer &layer = renderer.layerSelection;
    if (category == 0) {
        layer.clear();
    } else if (!layer.contains_mark(category)) {
        find::XRam mark;
        mark.id = category;
        layer.add_mark(mark);
        layer.adapt_layers_order();
    }
    listenerSelection += [this, category](const find::XRam &range) {
        if (category == 0)
            return;
        // Looked up at each selection instead of being kept as a pointer, since the layer may have
        // been changed in between.
        find::XRam *mark = renderer.layerSelection.mark_by_category(category);
        if (!mark) {
            Logger::logFormatted<DEBUG>("XTextView::set_standard_selection_behaviour, markRam ?");
            return;
        }
        mark->set_mark_contents(range);
        mark->color = selectionColor.rgba();
        viewport()->update();
    };
    listenerContextMenu = [this] {
        on_standard_context_menu();
    };
}

void XTextView::set_selection_1_to_invalid()
{
    if (find::XRam *mark = selectionMark())
        mark->setInvalid();
}

// Null until set_standard_selection_behaviour has added the mark.
find::XRam *XTextView::selectionMark()
{
    return renderer.layerSelection.mark_by_category(kSelectionCategory);
}

void XTextView::offerSelection()
{
    XTextViewModel *m = getTextViewModel();
    const find::XRam *mark = selectionMark();
    if (!m || !mark || !mark->isValid())
        return;
    qint64 end = mark->end;
    if (quint64(end - mark->start) > kTextLimit) {
        Logger::logFormatted<WARNING>("XTextView::offerSelection, selection cut to $ bytes",
                                      format1000(qint64(kTextLimit)));
        // Only the copy is shortened, not the mark: a selection from 100 to 20,000,100 is handed
        // over as 100 to 10,000,100.
        end = mark->start + qint64(kTextLimit);
    }
    XClipboard::setSelectionText(m->midString(unsigned(mark->start), unsigned(end)));
}

QString XTextView::getSelectedText(unsigned int index)
{
    XTextViewModel *m = getTextViewModel();
    find::XRam *mark = renderer.layerSelection.mark_by_category(kSelectionCategory + int(index));
    if (!m || !mark || !mark->isValid())
        return QString();
    return m->midString(unsigned(mark->start), unsigned(mark->end));
}

bool XTextView::hasSelectedText(unsigned int index) const
{
    auto &layer = const_cast<find::XRamLayer &>(renderer.layerSelection);
    const find::XRam *mark = layer.mark_by_category(kSelectionCategory + int(index));
    return mark && mark->isValid();
}

QString XTextView::textFromMarkRam(const find::XRam &mark)
{
    XTextViewModel *m = getTextViewModel();
    if (!m || mark.start < 0 || mark.end < 0)
        return QString();
    return m->midString(unsigned(mark.start), unsigned(mark.end));
}

QString XTextView::getText(unsigned int limit)
{
    XTextViewModel *m = getTextViewModel();
    return m ? m->get_text(limit) : QString();
}

const XLineInfo &XTextView::lineInfoFromRamPos(unsigned int pos) const
{
    // The function returns a reference, so the empty record given without a model has to outlive
    // the call.
    static const XLineInfo none;
    XTextViewModel *m = getTextViewModel();
    return m ? m->lineInfoFromRamPos(pos) : none;
}

int XTextView::count_lines() const
{
    const XTextViewModel *m = getTextViewModel();
    return m ? m->rowCount() : 0;
}

int XTextView::count_real_lines() const
{
    const XTextViewModel *m = getTextViewModel();
    return m ? m->countRealLines() : 0;
}

void XTextView::showInfo(unsigned int indent) const
{
    Logger::logFormatted<DEBUG>(indent, "XTextView");
    renderer.showInfo(indent + 4);
}

// Collects the ranges around the mouse, from character to paragraph, and fires them together. Line
// and paragraph are set for any row under the mouse; character, word and sentence need a character
// there and otherwise stay unset.
void XTextView::on_roll_over(const XMouseEvent &e)
{
    XTextViewModel *m = getTextViewModel();
    if (!m)
        return;
    const int row = rowAt(e.pos());
    if (row < 0)
        return;
    renderer.mouseOverRow = row;
    const int x = translate_With_Scrollbars(e.pos().x());
    const XLineInfo &li = m->lineInfoAt(unsigned(row));
    const QString text = m->stringAtRow(row);
    MouseOverMark marks;
    const qint32 p = qint32(li.posMemory);
    marks.markLine = find::XRam(p, p + qint32(li.length), 40);
    // The rows that one real line was cut into; the paragraph runs from the first one's start to
    // the last one's end.
    const std::vector<const XLineInfo *> pieces = m->paragraphLineInfosAt(unsigned(row));
    if (!pieces.empty())
        marks.markParagraph =
            find::XRam(qint32(pieces.front()->posMemory),
                       qint32(pieces.back()->posMemory + pieces.back()->length), 50);
    const int idx = XLinesMetric::indexFromString(text, font(), x);
    if (idx >= 0 && idx < text.length()) {
        const XByteColumns columns = m->rowColumns(li, text);
        if (const int n = columns.bytesAt(idx))
            marks.markChar = find::XRam(p + columns.byteAt(idx), p + columns.byteAt(idx) + n, 20);
        // The word is found in columns of the row's text, and both its ends are then turned into
        // bytes.
        const XStringRef word = XLinesMetric::getWordAt(text, idx);
        if (word.isValid())
            marks.markWord = find::XRam(p + columns.byteAt(int(word.posBegin())),
                                        p + columns.byteAt(int(word.posBegin() + word.size())), 30);
        // The sentence is looked for in the real line, within reach of the row on both sides.
        int rel = idx;
        // Row at which para begins; -1 means it is not known, and then no sentence is marked.
        int first = -1;
        QString para;
        if (auto *fileModel = qobject_cast<XTextViewModel_File *>(m)) {
            // rel goes in as a column of the row and is used afterwards as a column of para. Only
            // a window of the line is read, so moving the mouse over a line of many megabytes
            // stays cheap.
            para = fileModel->paragraphWindowAtRow(row, li, rel, kSentenceReach, first);
        } else {
            para = m->paragraphAtRow(row, li, rel);
            // The row's record is found by its address. If it is the third piece and row is 12,
            // the paragraph begins at row 10.
            const auto at = std::find(pieces.begin(), pieces.end(), &li);
            if (at != pieces.end())
                first = row - int(at - pieces.begin());
        }
        const XStringRef sentence = XLinesMetric::getSentenceAt(para, rel);
        if (sentence.isValid() && first >= 0) {
            // A sentence can span several rows, so its ends are counted through the rows from
            // first on and not within the row under the mouse.
            const qint64 sb = byteOfColumn(*m, first, int(sentence.posBegin()));
            const qint64 se = byteOfColumn(*m, first, int(sentence.posBegin() + sentence.size()));
            if (sb >= 0 && se > sb)
                marks.markSentence = find::XRam(qint32(sb), qint32(se), 45);
        }
    }
    listenerMouseOverMark.fire(marks);
}

XMenu *XTextView::buildStandardContextMenu()
{
    auto *menu = new XMenu(this);
    const QString sel = getSelectedText(0);
    if (!sel.isEmpty()) {
        // The text is copied into the action, so it is what was selected as the menu was built,
        // even if the selection changes before the click.
        XAction *copy = menu->createAction(xprintF("Copy '$'", XLineInfo::elidedText(sel, 0)));
        *copy += [sel] {
            XClipboard::setText(sel);
        };
    }
    XAction *all = menu->createAction(QStringLiteral("Copy all"));
    // The actions below hold a guarded pointer, so one that runs after the view is gone does
    // nothing.
    QPointer<XTextView> self(this);
    *all += [self] {
        if (self)
            XClipboard::setText(self->getText(unsigned(kTextLimit)));
    };
    menu->addSeparator();
    XAction *wrapAction = menu->createAction(QStringLiteral("Wrap Lines"), true, wrap);
    *wrapAction += [self] {
        if (!self)
            return;
        self->setWrap(!self->isWrap());
        self->reset_model();
    };
    return menu;
}

void XTextView::on_standard_context_menu()
{
    Logger::logFormatted<DEBUG>("XTextView::on_standard_context_menu");
    XMenu *menu = buildStandardContextMenu();
    menu->exec_at_mouse_Pos();
    // Deleted once control is back in the event loop, so a chosen action is not destroyed while it
    // may still be running.
    menu->deleteLater();
}

void XTextView::set_string(const QString &text)
{
    setText(text, true);
}

// Reads the text in its present size, but no more than kTextLimit bytes: of 25,000,000 bytes the
// first 10,000,000 are asked for, with a line in the log.
QString XTextView::get_string() const
{
    XTextViewModel *m = getTextViewModel();
    if (!m)
        return QString();
    quint64 limit = m->memSize();
    if (limit > kTextLimit) {
        Logger::logFormatted<ERROR>("XTextView::get_string, text truncated to $ bytes",
                                    format1000(qint64(kTextLimit)));
        limit = kTextLimit;
    }
    return m->get_text(limit);
}

int XTextView::sizeHintForRow(int row) const
{
    Logger::logFormatted<DEBUG>("XTextView::sizeHintForRow, row:$", row);
    Logger::logFormatted<DEBUG>(" XTextView::sizeHintForRow, row:$", row);
    Logger::logFormatted<DEBUG>("  XTextView::sizeHintForRow, row:$", row);
    Logger::logFormatted<DEBUG>("   XTextView::sizeHintForRow, row:$", row);
    return XUniformListView::sizeHintForRow(row);
}

void XTextView::paintEvent(QPaintEvent *event)
{
    // Must precede the base class, which draws the rows through the renderer: what the renderer
    // checks once per paint has to know that a new paint begins.
    renderer.beginPaint();
    XUniformListView::paintEvent(event);
}

} // namespace orv::viewText
