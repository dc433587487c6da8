/*
 * A list box that passes Qt's item signals to listener lists, takes new rows by way of the GUI
 * thread and can ignore mouse or keyboard. The constructor wires most item signals to a list of
 * items and a list of texts. Rows from addStringItemThreadSafe wait in pending, under the mutex,
 * until a call on the GUI thread moves them into the box. onCurrentRowChanged marks the current
 * row by underlining it.
 */
#include <orv/XListBox.h>

#include <orv/Logger.h>
#include <orv/XTools.h>

#include <QIcon>
#include <QMutexLocker>
#include <QPointer>

namespace orv {

namespace {

// The item is read without a null test, so callers must check it first.
void logItem(const char *format, const QListWidgetItem *item)
{
    if (XTools::isDebug())
        Logger::logFormatted<TEST>(format, item->text(), int(item->checkState()));
}

} // namespace

XListBox::XListBox()
    : XEventPropagation<XListBox>(this)
{
    // These are the lists enableListeners switches. Those for activation, context menu and current
    // row are not among them and stay as they are.
    switchable = {&listenerDoubleClickedText, &listenerClickedText, &listenerPressedText,
                  &listenerEnteredText,       &listenerItemChanged, &listenerItemClicked,
                  &listenerItemDoubleClicked, &listenerItemPressed, &listenerItemEntered};
    using ItemList = XEventListener<std::function<void(QListWidgetItem *)>>;
    using TextList = XEventListener<std::function<void(const QString &)>>;
    // Each item signal fires its item list, then its text list; a null item fires nothing.
    auto wire = [this](void (QListWidget::*signal)(QListWidgetItem *), const char *format,
                       ItemList &items, TextList *texts, bool onlyEnabled) {
        // items is captured by reference, so wire must be given a member of this box and never a
        // local list.
        connect(this, signal, this, [format, &items, texts, onlyEnabled](QListWidgetItem *item) {
            if (!item || (onlyEnabled && !items.isEnabled()))
                return;
            logItem(format, item);
            items.fire(item);
            if (texts)
                texts->fire(item->text());
        });
    };
    wire(&QListWidget::itemDoubleClicked, "XListBox::XListBox, itemDoubleClicked: '$' state:$",
         listenerItemDoubleClicked, &listenerDoubleClickedText, false);
    wire(&QListWidget::itemClicked, "XListBox::XListBox, itemClicked: '$' state:$",
         listenerItemClicked, &listenerClickedText, false);
    wire(&QListWidget::itemPressed, "XListBox::XListBox, itemPressed: '$' state:$",
         listenerItemPressed, &listenerPressedText, false);
    wire(&QListWidget::itemEntered, "XListBox::XListBox, itemEntered: '$' state:$",
         listenerItemEntered, &listenerEnteredText, false);
    wire(&QListWidget::itemActivated, "XListBox::XListBox, itemActivated: '$' state:$",
         listenerItemActivated, nullptr, false);
    // The only signal wired with onlyEnabled: while its list is off, a change of many items skips
    // the logging as well.
    wire(&QListWidget::itemChanged, "XListBox::XListBox, itemChanged: '$' state:$",
         listenerItemChanged, nullptr, true);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { listenerContextMenu.fire(at); });
    connect(this, &QListWidget::currentRowChanged, this, &XListBox::onCurrentRowChanged);
}

XListBox::~XListBox() = default;

QListWidgetItem *XListBox::createListItem(const QString &text, const QString &iconPath, bool,
                                          bool checked)
{
    auto *item = new QListWidgetItem(text);
    // These flags replace Qt's defaults, so the item can be checked but not selected, edited or
    // dragged.
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    const QIcon icon(iconPath);
    if (!icon.isNull())
        item->setIcon(icon);
    // The list owns the item from here on. Check state and icon are set before this, while the
    // item is in no list, so they raise no itemChanged.
    addItem(item);
    return item;
}

// Queues the text and asks the GUI thread to insert whatever is waiting. If three texts are queued
// before the first call runs, that call inserts all three in order and the other two find pending
// empty.
void XListBox::addStringItemThreadSafe(const QString &text)
{
    {
        // Qt's locker: the framework's takes no lock on the GUI thread, one of the two sides.
        QMutexLocker lock(&mutex);
        pending.append(text);
    }
    // The lock has ended with the block above. The call below takes the same mutex, so holding it
    // across run_in_gui_thread could deadlock if the call ran at once.
    QPointer<XListBox> box(this);
    XTools::run_in_gui_thread(
        [box] {
            // The box may have been deleted between the request and this call.
            if (!box)
                return;
            QMutexLocker lock(&box->mutex);
            box->insertItems(box->count(), box->pending);
            box->pending.clear();
            box->scrollToBottom();
        },
        0);
}

QList<QListWidgetItem *> XListBox::all_Items()
{
    QList<QListWidgetItem *> items;
    for (int row = 0; row < count(); ++row) {
        if (QListWidgetItem *it = item(row))
            items.append(it);
    }
    return items;
}

// Skips null rows like the form above, but logs each one. Positions in the result match row
// numbers only if no row was skipped.
QList<QListWidgetItem *> XListBox::all_Items() const
{
    QList<QListWidgetItem *> items;
    for (int row = 0; row < count(); ++row) {
        if (QListWidgetItem *it = item(row))
            items.append(it);
        else
            Logger::logFormatted<WARNING>("XListBox::all_Items, item == nullptr");
    }
    return items;
}

void XListBox::enableListeners(bool on)
{
    for (AbstractXEventListener *list : switchable)
        list->enable(on);
}

// Without listeners, the switchable lists are off during the loop, so checking 100 rows does not
// fire listenerItemChanged 100 times. Qt's itemChanged signal itself is not blocked and still
// reaches other connections.
void XListBox::setItemsAllChecked(bool checked, bool withListeners)
{
    if (!withListeners)
        enableListeners(false);
    for (QListWidgetItem *it : all_Items())
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    if (!withListeners)
        enableListeners(true);
}

void XListBox::showInLogger(unsigned indent) const
{
    Logger::logFormatted<DEBUG>(indent, "XListBox, $ items", count());
    for (int row = 0; row < count(); ++row) {
        const QListWidgetItem *it = item(row);
        if (it)
            Logger::logFormatted<DEBUG>(indent + 4, "item[$]: '$', state:$", row, it->text(),
                                        int(it->checkState()));
        else
            Logger::logFormatted<DEBUG>(indent + 4, "item[$] == nullptr", row);
    }
}

void XListBox::onCurrentRowChanged(int row)
{
    if (XTools::isDebug())
        Logger::logFormatted<TEST>("XListBox::XListBox, currentRowChanged:$", row);
    listenerCurrentRowChanged.fire(row);
    // Fetched after the listeners have run, since one of them may have added or removed rows; the
    // range test below then uses the present number. A row of -1 means no current row, and the
    // fonts stay as they are.
    const QList<QListWidgetItem *> items = all_Items();
    if (row < 0 || row >= items.size())
        return;
    for (QListWidgetItem *it : items) {
        QFont f = it->font();
        // Only underlined items are written back. Setting a font can raise itemChanged, so each
        // needless write could also fire listenerItemChanged.
        if (f.underline()) {
            f.setUnderline(false);
            it->setFont(f);
        }
    }
    QFont f = items[row]->font();
    f.setUnderline(true);
    items[row]->setFont(f);
}

// While atomicFlagBlockMouse is set, press, release and move stop in these handlers, so they
// neither change the current row nor lead to a click.
void XListBox::mousePressEvent(QMouseEvent *event)
{
    if (!atomicFlagBlockMouse)
        QAbstractItemView::mousePressEvent(event);
}

void XListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!atomicFlagBlockMouse)
        QListView::mouseReleaseEvent(event);
}

void XListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!atomicFlagBlockMouse)
        QListView::mouseMoveEvent(event);
}

// While atomicFlagBlockKeys is set, arrow keys and type-to-search do not move the current row.
void XListBox::keyPressEvent(QKeyEvent *event)
{
    if (!atomicFlagBlockKeys)
        QAbstractItemView::keyPressEvent(event);
}

void XListBox::keyReleaseEvent(QKeyEvent *event)
{
    if (!atomicFlagBlockKeys)
        QWidget::keyReleaseEvent(event);
}

bool XListBox::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QListWidget::event(event);
}

} // namespace orv
