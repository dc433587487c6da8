/*
 * A plain text editor that reports mouse, wheel, key and focus events to listener lists, counts
 * and finds text, and takes dropped files. The event handlers let Qt act first and then fire, so
 * listeners see the editor after the change. Drags are sorted by content: local files go to the x_
 * handlers and the rest to Qt. The context menu is Qt's own, which functionContextMenu may extend
 * before it opens.
 */
#include <orv/XPlainTextEdit.h>

#include <orv/Logger.h>
#include <orv/XMouseEvent.h>
#include <orv/XOrvKeyEvent.h>
#include <orv/XRai.h>
#include <orv/XWheelEvent.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextCursor>
#include <QWheelEvent>

namespace orv {

namespace {

// One local file is enough, so a mix of web links and files counts as files. Null data gives
// false.
bool carriesLocalFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return true;
    }
    return false;
}

} // namespace

XPlainTextEdit::XPlainTextEdit(const QString &text, const QString &toolTip)
    : QPlainTextEdit(text)
    , XDropperFiles<XPlainTextEdit>(nullptr)
    , XEventPropagation<XPlainTextEdit>(this)
{
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    setAcceptDrops(true);
}

XPlainTextEdit::~XPlainTextEdit()
{
    functionContextMenu = nullptr;
}

// Works by moving the cursor: each find selects a hit and the next search starts behind it, so
// hits do not overlap and "aa" in "aaaa" counts 2. Afterwards the last hit stays selected. Without
// fromStart the count begins at the cursor.
unsigned XPlainTextEdit::countFind(const QString &text, bool fromStart,
                                   QTextDocument::FindFlag flags)
{
    if (fromStart)
        moveCursor(QTextCursor::Start);
    unsigned count = 0;
    while (find(text, flags))
        ++count;
    return count;
}

// Selects the next hit and scrolls to it. If there is none it returns false, but with fromStart
// the cursor has already moved to the start.
bool XPlainTextEdit::jumpFind(const QString &text, bool fromStart, QTextDocument::FindFlag flags)
{
    Logger::logFormatted<DEBUG>("XPlainTextEdit::jumpFind, <$>", text);
    if (fromStart)
        moveCursor(QTextCursor::Start);
    return find(text, flags);
}

// Counts text blocks, so a long line wrapped on screen counts once and an empty document gives 1.
unsigned XPlainTextEdit::linesCount() const
{
    const QTextDocument *doc = document();
    if (!doc) {
        Logger::logFormatted<ERROR>("XPlainTextEdit::linesCount, document() == nullptr ?");
        return 0;
    }
    return unsigned(doc->blockCount());
}

// Qt builds a new menu on each call, so entries added by functionContextMenu do not pile up. The
// caller owns the result.
QMenu *XPlainTextEdit::createContextMenu()
{
    QMenu *menu = createStandardContextMenu();
    if (functionContextMenu)
        functionContextMenu(menu);
    return menu;
}

QString XPlainTextEdit::toString() const
{
    return QStringLiteral("XPlainTextEdit");
}

void XPlainTextEdit::mousePressEvent(QMouseEvent *e)
{
    QPlainTextEdit::mousePressEvent(e);
    listenerMousePress.fire(XMouseEvent(this, e));
}

void XPlainTextEdit::mouseReleaseEvent(QMouseEvent *e)
{
    QPlainTextEdit::mouseReleaseEvent(e);
    listenerMouseRelease.fire(XMouseEvent(this, e));
}

void XPlainTextEdit::mouseMoveEvent(QMouseEvent *e)
{
    QPlainTextEdit::mouseMoveEvent(e);
    listenerMouseMove.fire(XMouseEvent(this, e));
}

void XPlainTextEdit::wheelEvent(QWheelEvent *e)
{
    QPlainTextEdit::wheelEvent(e);
    listenerWheel.fire(XWheelEvent(this, e));
    const QPoint delta = e->angleDelta();
    // True for a turn forward, which Qt reports as a positive angle. The vertical part decides
    // unless it is 0: (0, 120) gives true, (0, -120) and (-120, 0) give false.
    listenerWheelForward.fire((delta.y() != 0 ? delta.y() : delta.x()) > 0);
}

void XPlainTextEdit::keyPressEvent(QKeyEvent *e)
{
    QPlainTextEdit::keyPressEvent(e);
    listenerKeyPress.fire(XOrvKeyEvent(this, e));
}

void XPlainTextEdit::keyReleaseEvent(QKeyEvent *e)
{
    QPlainTextEdit::keyReleaseEvent(e);
    listenerKeyRelease.fire(XOrvKeyEvent(this, e));
}

void XPlainTextEdit::focusInEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusInEvent(e);
    listenerFocus.fire(true);
}

void XPlainTextEdit::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    listenerFocus.fire(false);
}

void XPlainTextEdit::contextMenuEvent(QContextMenuEvent *e)
{
    XRai<QMenu> menu(createContextMenu());
    menu->exec(e->globalPos());
}

// Enter, move and drop must sort by the same test, or one drag would be begun by one side and
// finished by the other.
void XPlainTextEdit::dragEnterEvent(QDragEnterEvent *e)
{
    if (carriesLocalFiles(e->mimeData()))
        x_dragEnterEvent(e);
    else
        QPlainTextEdit::dragEnterEvent(e);
}

void XPlainTextEdit::dragMoveEvent(QDragMoveEvent *e)
{
    if (carriesLocalFiles(e->mimeData()))
        x_dragMoveEvent(e);
    else
        QPlainTextEdit::dragMoveEvent(e);
}

// A leave event carries no data to sort by, so both sides get it; Qt uses it to remove its drop
// cursor.
void XPlainTextEdit::dragLeaveEvent(QDragLeaveEvent *e)
{
    x_dragLeaveEvent(e);
    QPlainTextEdit::dragLeaveEvent(e);
}

void XPlainTextEdit::dropEvent(QDropEvent *e)
{
    if (carriesLocalFiles(e->mimeData()))
        x_dropEvent(e);
    else
        QPlainTextEdit::dropEvent(e);
}

} // namespace orv
