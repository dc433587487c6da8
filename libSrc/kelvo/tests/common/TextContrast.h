#pragma once

// How well the texts of a shown window read: for each text its pixels in the window's picture and
// the contrast of their colour to the colour they stand on (the web's accessibility guidelines'
// ratio; text reads at 4.5 and more). A label's, a button's or a check box's text is found by
// painting its part of the window with the text and without it; a row of a view, a tab, a field,
// a page's line of text, by its strongest pixel against the colour most of its room has.

#include "MarkPixels.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <vector>

namespace orvtest {

// One text of the window and how it reads.
struct TextReading
{
    QString where;
    double ratio = 0;
};

// The picture of a rectangle of the widget, as the window paints it (what lies under the widget
// included).
inline QImage windowPart(QWidget *widget, const QRect &rect)
{
    QWidget *window = widget->window();
    const QRect inWindow(widget->mapTo(window, rect.topLeft()), rect.size());
    return window->grab(inWindow).toImage().convertToFormat(QImage::Format_RGB32);
}

inline QImage windowPart(QWidget *widget)
{
    return windowPart(widget, widget->rect());
}

// The colour most pixels of the area have.
inline QRgb commonColour(const QImage &image, const QRect &area)
{
    const QRect r = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFFu];
    QRgb common = 0;
    int most = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    return common;
}

// The strongest contrast of a pixel of the area to the colour most of the area has.
inline double areaContrast(const QImage &image, const QRect &area)
{
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty())
        return 0;
    const QRgb common = commonColour(image, r);
    double best = 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, contrastRatio(image.pixel(x, y), common));
    return best;
}

// The text's pixels are those that differ between the two pictures; it stands on the colour most
// of them have without it, and its colour is the one of them that stands out most (the middle of
// a stroke, not its smoothed edge). 0 when no pixel differs.
inline double inkContrast(const QImage &with, const QImage &without)
{
    QHash<QRgb, int> under;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ++under[without.pixel(x, y) & 0xFFFFFFu];
    if (under.isEmpty())
        return 0;
    QRgb background = under.begin().key();
    for (auto it = under.begin(); it != under.end(); ++it)
        if (it.value() > under.value(background))
            background = it.key();
    double best = 1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                best = std::max(best, contrastRatio(with.pixel(x, y), background));
    return best;
}

// The text's contrast read by taking it away for a moment: clear paints the widget without its
// text (and restores nothing); the widget is painted again with it once restore has run.
inline double contrastWithout(QWidget *widget, const std::function<void()> &clear,
                              const std::function<void()> &restore)
{
    const QSignalBlocker quiet(widget);
    const QImage with = windowPart(widget);
    clear();
    const QImage without = windowPart(widget);
    restore();
    return inkContrast(with, without);
}

class TextContrasts
{
public:
    // Reads every text of the window's shown and enabled widgets as they are painted now.
    void read(QWidget *window, const QString &state = QString())
    {
        prefix = window->metaObject()->className()
            + (state.isEmpty() ? QString() : QStringLiteral(" (") + state + QLatin1Char(')'));
        readWidget(window);
        for (QWidget *w : window->findChildren<QWidget *>())
            readWidget(w);
    }

    // The texts of one widget, as read().
    void readOne(QWidget *widget, const QString &state)
    {
        prefix = state;
        readWidget(widget);
    }

    // The entries of a shown menu, each while it is the one under the mouse and while it is not.
    void readMenu(QMenu *menu, const QString &state)
    {
        prefix = QStringLiteral("QMenu (") + state + QLatin1Char(')');
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            if (action->isSeparator() || !action->isEnabled() || !action->isVisible()
                || action->text().isEmpty())
                continue;
            // The icon and check mark stand left of the text.
            const QRect r = menu->actionGeometry(action).adjusted(30, 2, -2, -2);
            menu->setActiveAction(action);
            add(QStringLiteral("entry under the mouse '") + action->text() + QLatin1Char('\''),
                areaContrast(windowPart(menu), r));
            menu->setActiveAction(nullptr);
            add(QStringLiteral("entry '") + action->text() + QLatin1Char('\''),
                areaContrast(windowPart(menu), r));
        }
    }

    // Where the texts that add() is given next lie.
    void at(const QString &place) { prefix = place; }

    // A text that the caller found and measured itself.
    void add(const QString &where, double ratio)
    {
        if (ratio > 0)
            readings.push_back({prefix + QStringLiteral(": ") + where, ratio});
    }

    // The readings under the least ratio.
    std::vector<TextReading> below(double least) const
    {
        std::vector<TextReading> out;
        for (const TextReading &r : readings)
            if (r.ratio < least)
                out.push_back(r);
        return out;
    }

    std::vector<TextReading> readings;

private:
    static bool shown(QWidget *w)
    {
        return w->isVisible() && w->isEnabled() && !w->visibleRegion().isEmpty();
    }

    static QString named(QWidget *w, const QString &text)
    {
        QString name = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            name += QLatin1Char('#') + w->objectName();
        return name + QStringLiteral(" '") + text.left(40) + QLatin1Char('\'');
    }

    void readWidget(QWidget *w)
    {
        if (!shown(w))
            return;
        if (auto *header = qobject_cast<QHeaderView *>(w))
            readHeader(header);
        else if (auto *view = qobject_cast<QAbstractItemView *>(w))
            readView(view);
        else if (auto *tabs = qobject_cast<QTabBar *>(w))
            readTabs(tabs);
        else if (auto *edit = qobject_cast<QTextEdit *>(w))
            readDocument(
                edit, edit->document(),
                QPoint(edit->horizontalScrollBar()->value(), edit->verticalScrollBar()->value()));
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            readPlain(plain);
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            readLine(line);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            readCombo(combo);
        else if (auto *label = qobject_cast<QLabel *>(w))
            readLabel(label);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            readButton(button);
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            readGroupTitle(box);
    }

    void readLabel(QLabel *label)
    {
        const QString text = label->text();
        if (text.trimmed().isEmpty())
            return;
        add(named(label, text),
            contrastWithout(
                label, [label] { label->setText(QString()); },
                [label, text] { label->setText(text); }));
    }

    void readButton(QAbstractButton *button)
    {
        const QString text = button->text();
        if (text.trimmed().isEmpty())
            return;
        // Without its icon in both pictures: only the text differs.
        const QIcon icon = button->icon();
        button->setIcon(QIcon());
        add(named(button, text) + (button->isChecked() ? QStringLiteral(" checked") : QString()),
            contrastWithout(
                button, [button] { button->setText(QString()); },
                [button, text] { button->setText(text); }));
        button->setIcon(icon);
    }

    void readGroupTitle(QGroupBox *box)
    {
        const QString title = box->title();
        if (title.trimmed().isEmpty())
            return;
        const QFontMetrics metrics(box->font());
        const QRect strip(0, 0, metrics.horizontalAdvance(title) + 24, metrics.height() + 4);
        add(named(box, title), areaContrast(windowPart(box, strip), QRect(QPoint(), strip.size())));
    }

    void readLine(QLineEdit *line)
    {
        if (line->text().trimmed().isEmpty() || line->echoMode() != QLineEdit::Normal)
            return;
        // Inside its frame only the text and the cursor are painted.
        const QRect inside = line->rect().adjusted(4, 3, -4, -3);
        add(named(line, line->text()),
            areaContrast(windowPart(line, inside), QRect(QPoint(), inside.size())));
    }

    void readCombo(QComboBox *combo)
    {
        if (combo->isEditable() || combo->currentText().trimmed().isEmpty())
            return;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        const QRect field =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .adjusted(1, 2, -1, -2);
        add(named(combo, combo->currentText()),
            areaContrast(windowPart(combo, field), QRect(QPoint(), field.size())));
    }

    void readTabs(QTabBar *tabs)
    {
        const QImage picture = windowPart(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || tabs->tabText(i).isEmpty())
                continue;
            // Inside the lines that mark the current tab.
            const QRect r = tabs->tabRect(i).adjusted(4, 5, -4, -5);
            add(named(tabs, tabs->tabText(i))
                    + (i == tabs->currentIndex() ? QStringLiteral(" current") : QString()),
                areaContrast(picture, r));
        }
    }

    void readHeader(QHeaderView *header)
    {
        const QImage picture = windowPart(header);
        QAbstractItemModel *model = header->model();
        if (!model)
            return;
        const int count = header->count();
        for (int logical = 0; logical < count; ++logical) {
            if (header->isSectionHidden(logical))
                continue;
            const QString text =
                model->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const int at = header->sectionViewportPosition(logical);
            const int size = header->sectionSize(logical);
            const QRect r = header->orientation() == Qt::Horizontal
                ? QRect(at, 0, size, header->height())
                : QRect(0, at, header->width(), size);
            // Whole in sight; clear of the lines between sections and of the sort arrow.
            if (!header->viewport()->rect().contains(r) || size < 40)
                continue;
            add(named(header, text), areaContrast(picture, r.adjusted(3, 3, -18, -3)));
        }
    }

    void readView(QAbstractItemView *view)
    {
        QAbstractItemModel *model = view->model();
        QWidget *port = view->viewport();
        if (!model || !shown(port))
            return;
        const QImage picture = windowPart(port);
        int read = 0;
        std::function<void(const QModelIndex &)> rows = [&](const QModelIndex &parent) {
            for (int r = 0; r < model->rowCount(parent) && read < 300; ++r) {
                for (int c = 0; c < model->columnCount(parent); ++c) {
                    const QModelIndex index = model->index(r, c, parent);
                    readItem(view, picture, index);
                    ++read;
                }
                const QModelIndex first = model->index(r, 0, parent);
                auto *tree = qobject_cast<QTreeView *>(view);
                if (tree && tree->isExpanded(first))
                    rows(first);
            }
        };
        rows(view->rootIndex());
    }

    void readItem(QAbstractItemView *view, const QImage &picture, const QModelIndex &index)
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        QRect r = view->visualRect(index).intersected(view->viewport()->rect());
        if (text.trimmed().isEmpty() || r.height() < 6 || r.width() < 6)
            return;
        if (!(index.flags() & Qt::ItemIsEnabled))
            return;
        int left = 2;
        if (index.data(Qt::DecorationRole).isValid())
            left += view->iconSize().isValid() ? view->iconSize().width() + 6 : 22;
        if (index.data(Qt::CheckStateRole).isValid())
            left += 20;
        r.adjust(left, 1, -2, -1);
        if (r.width() < 4)
            return;
        const bool selected = view->selectionModel() && view->selectionModel()->isSelected(index);
        add(named(view, text) + (selected ? QStringLiteral(" selected") : QString()),
            areaContrast(picture, r));
    }

    // Each line of the document's text against what its line's room shows.
    void readDocument(QWidget *view, QTextDocument *document, const QPoint &scrolled)
    {
        QWidget *port = view;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(view))
            port = area->viewport();
        const QImage picture = windowPart(port);
        QAbstractTextDocumentLayout *layout = document->documentLayout();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *lines = block.layout();
            if (!lines || block.text().trimmed().isEmpty())
                continue;
            const QPointF at = layout->blockBoundingRect(block).topLeft() - QPointF(scrolled);
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const QRect r = line.naturalTextRect().translated(at).toAlignedRect();
                if (!port->rect().contains(r))
                    continue;
                const QString text = block.text().mid(line.textStart(), line.textLength());
                if (!text.trimmed().isEmpty())
                    add(named(view, text), areaContrast(picture, r.adjusted(0, 1, 0, -1)));
            }
        }
    }

    void readPlain(QPlainTextEdit *edit)
    {
        QWidget *port = edit->viewport();
        const QImage picture = windowPart(port);
        for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
            const QRect cursor = edit->cursorRect(QTextCursor(block));
            if (cursor.top() > port->height())
                break;
            if (cursor.bottom() < 0 || !block.isVisible() || block.text().trimmed().isEmpty())
                continue;
            const QRect r(2, cursor.top() + 1, port->width() - 4, cursor.height() - 2);
            if (port->rect().contains(r))
                add(named(edit, block.text()), areaContrast(picture, r));
        }
    }

    QString prefix;
};

} // namespace orvtest
