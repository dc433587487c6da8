// The keys of the text view: the cursor is a row, Shift with a key that moves it selects whole
// rows as text views do, and Ctrl+C copies what is drawn as selected, else the cursor's row.
#include <orv/XTextView.h>

#include <orv/XClipboard.h>
#include <orv/XLineInfo.h>
#include <orv/XTextViewModel.h>

#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>

namespace orv::viewText {

void XTextView::setCursorRow(int row)
{
    QAbstractItemModel *m = model();
    QItemSelectionModel *selection = selectionModel();
    if (!m || !selection || row < 0 || row >= m->rowCount())
        return;
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    selection->setCurrentIndex(m->index(row, 0), QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolls);
}

qint64 XTextView::cursorByte()
{
    XTextViewModel *m = getTextViewModel();
    const int rows = m ? m->rowCount() : 0;
    if (rows <= 0)
        return 0;
    if (cursorAtEnd) {
        const XLineInfo &last = m->lineInfoAt(unsigned(rows - 1));
        return qint64(last.posMemory + last.length);
    }
    const QModelIndex current = currentIndex();
    return qint64(m->lineInfoAt(unsigned(current.isValid() ? current.row() : 0)).posMemory);
}

void XTextView::moveCursorByKey(QKeyEvent *event, bool up)
{
    XTextViewModel *m = getTextViewModel();
    // A new text or its rows cut anew leave the item view without a current row: the cursor
    // stands on the first.
    if (!currentIndex().isValid())
        setCursorRow(0);
    find::XRam *mark = (event->modifiers() & Qt::ShiftModifier) ? selectionMark() : nullptr;
    if (mark && keyAnchor < 0)
        keyAnchor = cursorByte();
    const int before = currentIndex().row();
    XUniformListView::keyPressEvent(event);
    if (!mark) {
        keyAnchor = -1;
        cursorAtEnd = false;
        return;
    }
    const int last = m->rowCount() - 1;
    const int after = currentIndex().row();
    // The last row is selected by going on to the text's end: Down on it, or End.
    cursorAtEnd = !up && after == last && (before == last || event->key() == Qt::Key_End);
    const qint64 cursor = cursorByte();
    if (cursor == keyAnchor) {
        mark->setInvalid();
    } else {
        mark->start = qint32(std::min(keyAnchor, cursor));
        mark->end = qint32(std::max(keyAnchor, cursor));
        mark->color = selectionColor.rgba();
        offerSelection();
    }
    viewport()->update();
}

void XTextView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    XUniformListView::currentChanged(current, previous);
    XTextViewModel *m = getTextViewModel();
    if (m && current.isValid())
        cursorKept = qint64(m->lineInfoAt(unsigned(current.row())).posMemory);
}

void XTextView::keyPressEvent(QKeyEvent *event)
{
    // The item view's own copy takes the current row only: a selection is copied as the context
    // menu copies it.
    if (event->matches(QKeySequence::Copy) && hasSelectedText(0)) {
        XClipboard::setText(getSelectedText(0));
        event->accept();
        return;
    }
    XTextViewModel *m = getTextViewModel();
    if (m && m->rowCount() > 0) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_PageUp:
        case Qt::Key_Home:
            moveCursorByKey(event, true);
            return;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
        case Qt::Key_End:
            moveCursorByKey(event, false);
            return;
        default:
            break;
        }
    }
    XUniformListView::keyPressEvent(event);
}

} // namespace orv::viewText
