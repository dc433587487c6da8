#include "gui/win/SearchNoteLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLayout>
#include <QScreen>
#include <QtMath>

namespace orvFinder {

namespace {
const QChar ellipsis(0x2026);

// The whole pixels a text takes, with one to spare: a text given exactly its rounded width is
// elided by the font's own measure.
int room_for(const QFontMetricsF &metrics, const QString &text)
{
    return qCeil(metrics.horizontalAdvance(text)) + 1;
}
} // namespace

SearchNoteLabel::SearchNoteLabel() = default;

SearchNoteLabel::~SearchNoteLabel() = default;

void SearchNoteLabel::setNote(const QString &text, const QString &pathPart)
{
    path = pathPart;
    setString(text);
    updateGeometry();
    update();
}

int SearchNoteLabel::pathAt() const
{
    return path.isEmpty() ? -1 : text().indexOf(path);
}

int SearchNoteLabel::roomLeft() const
{
    const QWidget *row = parentWidget();
    const QLayout *layout = row ? row->layout() : nullptr;
    if (!layout)
        return screen() ? screen()->availableGeometry().width() : QWIDGETSIZE_MAX;
    const QMargins margins = layout->contentsMargins();
    int room = row->width() - margins.left() - margins.right();
    int shown = 0;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->isEmpty())
            continue;
        ++shown;
        // A widget that takes only the room left over leaves it to the note.
        const QWidget *w = item->widget();
        if (w != this && !(w && w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored))
            room -= item->sizeHint().width();
    }
    return room - qMax(0, shown - 1) * qMax(0, layout->spacing());
}

QSize SearchNoteLabel::sizeHint() const
{
    QSize hint = XPathLabel::minimumSizeHint();
    const int whole = room_for(QFontMetricsF(font()), text()) + 2 * (margin() + frameWidth());
    hint.setWidth(qMax(hint.width(), qMin(whole, roomLeft())));
    hintWidth = hint.width();
    return hint;
}

bool SearchNoteLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    else if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    return XPathLabel::event(event);
}

bool SearchNoteLabel::eventFilter(QObject *watched, QEvent *event)
{
    // The room left changes with the row's width and with the widgets shown beside the note.
    const bool changed = event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest;
    if (watched == parentWidget() && changed && !isHidden()) {
        const int before = hintWidth;
        if (sizeHint().width() != before)
            updateGeometry();
    }
    return XPathLabel::eventFilter(watched, event);
}

QString SearchNoteLabel::shownText() const
{
    const QFontMetricsF metrics(font());
    const int room = qMax(0, contentsRect().width() - 2 * margin());
    if (room_for(metrics, text()) <= room)
        return text();
    const int at = pathAt();
    if (at < 0)
        return XPathLabel::shownText();
    const QString before = text().left(at);
    const QString after = text().mid(at + path.size());
    const qreal pathRoom = room - metrics.horizontalAdvance(before + after) - 1;
    // Too narrow even for the words around the path: as much of them as there is room for.
    if (pathRoom < metrics.horizontalAdvance(ellipsis))
        return metrics.elidedText(before + ellipsis + after, Qt::ElideRight, room);
    return before + metrics.elidedText(path, Qt::ElideMiddle, pathRoom) + after;
}

} // namespace orvFinder
