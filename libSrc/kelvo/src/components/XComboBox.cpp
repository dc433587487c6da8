/*
 * Wraps a Qt combo box so that its signals reach listener lists, and adds helpers to fill, search
 * and select rows, many of which return the box itself for chaining. The constructor relays the
 * signals, and the add and set_data calls append rows at the end. Selection goes through
 * selectIndex, which checks the range and can mute the signals. Lookups by text go through
 * item_index, whose -1 for no match the callers turn into a failure result. A line edit comes from
 * either setEditable or set_XLineEdit, and both wire the Return key to the same two lists.
 */
#include <orv/XComboBox.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XLineEdit.h>
#include <orv/XOrvKeyEvent.h>
#include <orv/XTools.h>

#include <QAbstractItemModel>
#include <QLineEdit>

namespace orv {

XComboBox::XComboBox()
{
    connect(this, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { listenerActivated.fire(index); });
    // Empty text is dropped here and in the currentTextChanged relay below, while the highlight
    // and edit relays pass it on.
    connect(this, &QComboBox::textActivated, this, [this](const QString &text) {
        if (!text.isEmpty())
            listenerActivatedText.fire(text);
    });
    connect(this, &QComboBox::textHighlighted, this,
            [this](const QString &text) { listenerHighlightedText.fire(text); });
    connect(this, QOverload<int>::of(&QComboBox::highlighted), this,
            [this](int index) { listenerHighlighted.fire(index); });
    // An index of -1, as after clear(), is passed on too. The text relay below then fires an empty
    // string, since itemText gives one for an invalid row.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { listenerIndexChanged.fire(index); });
    // The text form of the index change, as the deprecated signal carried it.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { listenerIndexChangedText.fire(itemText(index)); });
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            listenerCurrentTextChanged.fire(text);
    });
    connect(this, &QComboBox::editTextChanged, this,
            [this](const QString &text) { listenerEditTextChanged.fire(text); });
}

// Qt's children, the own line edit among them, still signal while they go.
XComboBox::~XComboBox()
{
    // The lambdas above use the listener lists, which are members and are gone before the Qt base
    // class is torn down. A signal sent during that teardown would otherwise fire a destroyed
    // list.
    disconnect(this, nullptr, this, nullptr);
}

// Appends one row. A text of exactly "-" becomes a separator, and its data and tool tip are
// ignored. A separator takes up an index like any row: adding "a", "-" and "b" to an empty box
// puts "b" at index 2.
XComboBox *XComboBox::add(const QString &text, const QVariant &data, const QString &toolTip)
{
    if (text == QLatin1String("-")) {
        insertSeparator(count());
        return this;
    }
    insertItem(count(), QIcon(), text, data.isValid() ? data : QVariant());
    // The new row went in at the end, so count() - 1 is its index.
    if (!toolTip.isEmpty())
        setItemData(count() - 1, toolTip, Qt::ToolTipRole);
    return this;
}

XComboBox *XComboBox::add(const ComboBoxData &entry)
{
    return add(entry.text, QVariant(entry.data), entry.toolTip);
}

// Rows pass through add, so a "-" entry becomes a separator here. The overload for plain strings
// inserts it as an ordinary row.
XComboBox *XComboBox::set_data(const std::vector<ComboBoxData> &entries, bool append)
{
    if (!append)
        clear();
    for (const ComboBoxData &entry : entries)
        add(entry);
    return this;
}

XComboBox *XComboBox::set_data(const std::vector<QString> &texts, bool append)
{
    // Clearing a box that has a selection, and then inserting a first row, can both move the
    // current index, so index listeners may fire while the list is being rebuilt.
    if (!append)
        clear();
    for (const QString &text : texts)
        insertItem(count(), QIcon(), text);
    return this;
}

// Switches editing on but never off: with editable false the present mode stays. An empty items
// list likewise keeps the present rows, while a filled one replaces them.
XComboBox *XComboBox::set_args(XGrowable growable, bool editable, const std::vector<QString> &items)
{
    applyGrowable(this, growable);
    if (editable)
        setEditable(true);
    if (!items.empty())
        set_data(items, false);
    return this;
}

// Adds the text only if no row matches it under the given flags, so the flags decide what a
// duplicate is. With Qt::MatchFixedString alone "Abc" and "abc" are the same entry; with
// Qt::MatchCaseSensitive added they are two.
XComboBox *XComboBox::add_to_history(const QString &text, Qt::MatchFlags flags)
{
    if (findData(QVariant(text), Qt::DisplayRole, flags) >= 0)
        return this;
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XComboBox::add_to_history, add:$", text);
    insertItem(count(), QIcon(), text);
    return this;
}

// Qt creates the line edit inside the base call, so the Return key can be wired only after it.
// With editing off lineEdit() is null and nothing is connected.
void XComboBox::setEditable(bool editable)
{
    QComboBox::setEditable(editable);
    if (QLineEdit *edit = lineEdit()) {
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
            listenerReturnText.fire(edit->text());
            listenerReturn.fire();
        });
    }
}

XComboBox *XComboBox::set_XLineEdit(bool on)
{
    if (!on) {
        // Qt disposes of the line edit when editing goes off, so the pointer is cleared with it
        // and must not be used afterwards.
        QComboBox::setEditable(false);
        xLineEdit = nullptr;
        return this;
    }
    QComboBox::setEditable(true);
    xLineEdit = new XLineEdit();
    // The box takes ownership of the new line edit and deletes the one setEditable has just made,
    // so listeners belong on the new one.
    setLineEdit(xLineEdit);
    // The text arrives trimmed, because XLineEdit fires its own text(). The plain line edit wired
    // in setEditable gives its text with outer blanks kept.
    xLineEdit->listenerReturnPressed += [this](const QString &text) {
        listenerReturnText.fire(text);
        listenerReturn.fire();
    };
    xLineEdit->listenerKeyPress += [this](const XOrvKeyEvent &key) {
        if (key.isKeyUp() || key.isKeyDown()) {
            Logger::logFormatted<DEBUG>("XComboBox::set_XLineEdit, key arrow up/down");
            showPopup();
        }
    };
    return this;
}

// Each call adds a connection, so several functions can be registered and one menu request runs
// them all. An empty function is accepted and skipped.
XComboBox *XComboBox::appendContextMenu(std::function<void(XComboBox *)> fn)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this, fn](const QPoint &) {
        if (fn)
            fn(this);
    });
    return this;
}

// Shared by setCurrentIndex and item_index_select. An index out of range, including the -1 of a
// failed lookup, leaves the selection alone and gives false. The where text is a log format and
// needs two places, for the index and the count.
bool XComboBox::selectIndex(int index, bool withSignals, const char *where)
{
    if (index < 0 || index >= count()) {
        if (XTools::isDebug())
            Logger::logFormatted<DEBUG>(where, index, count());
        return false;
    }
    if (withSignals) {
        QComboBox::setCurrentIndex(index);
    } else {
        // The former state is put back rather than plain false, so a box whose signals a caller
        // had already blocked stays blocked.
        const bool blocked = blockSignals(true);
        QComboBox::setCurrentIndex(index);
        blockSignals(blocked);
    }
    return true;
}

// Unlike Qt's call of the same name, this one refuses -1 as out of range, so it cannot be used to
// clear the selection.
XComboBox *XComboBox::setCurrentIndex(int index, bool withSignals)
{
    selectIndex(index, withSignals, "XComboBox::setCurrentIndex, index:$, but $ items");
    return this;
}

bool XComboBox::item_index_select(int index, bool withSignals)
{
    return selectIndex(index, withSignals, "XComboBox::item_index_select, index:$, but $ items");
}

QString XComboBox::item_at(int index) const
{
    if (index < 0 || index >= count()) {
        Logger::logFormatted<ERROR>("XComboBox::item_at, index:$ out of range 0-$", index,
                                    count() + 1);
        return QString();
    }
    const QAbstractItemModel *m = model();
    if (!m)
        nullPointerHandling("components/XComboBox", __LINE__, QStringLiteral("m == NULL"));
    return m->data(m->index(index, 0), Qt::DisplayRole).toString();
}

// Compares whole texts with case, and the first match wins: in "a", "b", "b" the text "b" gives 1.
int XComboBox::item_index(const QString &text) const
{
    for (int i = 0; i < count(); ++i) {
        if (item_at(i) == text)
            return i;
    }
    return -1;
}

// Needs no test of its own for a missing text, since selectIndex rejects the -1.
int XComboBox::item_select(const QString &text, bool withSignals)
{
    const int index = item_index(text);
    return item_index_select(index, withSignals) ? index : -1;
}

// Removes the first row with this text only; later duplicates stay.
bool XComboBox::item_remove(const QString &text)
{
    const int index = item_index(text);
    if (index < 0) {
        Logger::logFormatted<DEBUG>("XComboBox::item_remove, '$' not found", text);
        return false;
    }
    removeItem(index);
    return true;
}

std::vector<QString> XComboBox::items() const
{
    std::vector<QString> out;
    for (int i = 0; i < count(); ++i)
        out.push_back(item_at(i));
    return out;
}

// Reads through Qt's itemText, which follows the box's model column and root, while items() reads
// column 0 at the top level. For a box with its default model both give the same list.
std::vector<QString> XComboBox::get_string_items() const
{
    std::vector<QString> out;
    for (int i = 0; i < count(); ++i)
        out.push_back(itemText(i));
    return out;
}

} // namespace orv
