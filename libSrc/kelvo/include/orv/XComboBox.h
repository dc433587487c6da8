#pragma once

#include <orv/XEventListener.h>
#include <orv/XGrowable.h>
#include <orv/kelvo_export.h>

#include <QComboBox>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace orv {

class XLineEdit;

// One entry for add and set_data: its text ("-" makes a separator), user data and tool tip.
struct ORV_KELVO_EXPORT ComboBoxData
{
    QString text;
    QString data;
    QString toolTip;
};

// The framework's drop-down list: listener lists for its signals, items addressed by text, a
// search history that holds each text once, and optionally its own line edit.
class ORV_KELVO_EXPORT XComboBox : public QComboBox
{
    Q_OBJECT

public:
    XComboBox();
    ~XComboBox() override;

    XComboBox *add(const QString &text, const QVariant &data, const QString &toolTip);
    XComboBox *add(const ComboBoxData &entry);
    XComboBox *set_data(const std::vector<ComboBoxData> &entries, bool append);
    // Plain items: here "-" is an item like any other.
    XComboBox *set_data(const std::vector<QString> &texts, bool append);
    XComboBox *set_args(XGrowable growable, bool editable, const std::vector<QString> &items);
    // Adds the text at the end unless an item already matches it.
    XComboBox *add_to_history(const QString &text, Qt::MatchFlags flags);
    // Each call with true adds one more Return handler to the line edit.
    void setEditable(bool editable);
    XComboBox *set_XLineEdit(bool on);
    // The combo box's own line edit, or null.
    XLineEdit *getXLineEdit() const { return xLineEdit; }
    // Each call adds one more handler of the right click.
    XComboBox *appendContextMenu(std::function<void(XComboBox *)> fn);
    using QComboBox::setCurrentIndex;
    XComboBox *setCurrentIndex(int index, bool withSignals);
    bool item_index_select(int index, bool withSignals);
    QString item_at(int index) const;
    int item_index(const QString &text) const;
    int item_select(const QString &text, bool withSignals);
    bool item_remove(const QString &text);
    std::vector<QString> items() const;
    std::vector<QString> get_string_items() const;

    XEventListener<std::function<void()>> listenerReturn;
    XEventListener<std::function<void(const QString &)>> listenerReturnText;
    XEventListener<std::function<void(int)>> listenerActivated;
    XEventListener<std::function<void(const QString &)>> listenerActivatedText;
    XEventListener<std::function<void(int)>> listenerHighlighted;
    XEventListener<std::function<void(const QString &)>> listenerHighlightedText;
    XEventListener<std::function<void(int)>> listenerIndexChanged;
    XEventListener<std::function<void(const QString &)>> listenerIndexChangedText;
    XEventListener<std::function<void(const QString &)>> listenerCurrentTextChanged;
    XEventListener<std::function<void(const QString &)>> listenerEditTextChanged;

private:
    bool selectIndex(int index, bool withSignals, const char *where);

    XLineEdit *xLineEdit = nullptr;
};

} // namespace orv
