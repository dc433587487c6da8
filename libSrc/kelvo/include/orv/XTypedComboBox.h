#pragma once

#include <orv/Logger.h>
#include <orv/XComboBox.h>
#include <orv/XEventListener.h>

#include <QIcon>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace orv {

// One item of a typed choice: its value and its shown text.
template<typename T>
struct XOrvaneItem
{
    T value {};
    QString text;
};

namespace detail {
template<typename T>
inline const char *typed_combo_type_name()
{
    return "T";
}
template<>
inline const char *typed_combo_type_name<unsigned>()
{
    return "uint32";
}
} // namespace detail

// A combo box whose items carry values of T; picking an item calls the value listeners and the
// item listeners with it.
template<typename T>
class XTypedComboBox : public XComboBox
{
public:
    XTypedComboBox()
    {
        listenerValue.enable(true);
        listenerItem.enable(true);
        connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this](int index) { on_index_changed(index); });
    }
    ~XTypedComboBox() override = default;

    // Appends an item; an empty text shows the value in decimal.
    XTypedComboBox *add_item(T value, const QString &text)
    {
        const QString shown = text.isEmpty() ? QString::number(value) : text;
        values.push_back(value);
        addItem(QIcon(), shown, QVariant(int(value)));
        return this;
    }

    // The value of the current item; an index outside the items logs and gives T().
    T selected() const
    {
        int index = currentIndex();
        if (index < 0)
            index = 0;
        if (index >= int(values.size())) {
            Logger::logFormatted<ERROR>("XTypedComboBox_inline::selected, index:$ - type problem",
                                        index);
            return T();
        }
        return values[size_t(index)];
    }

    // Makes the first item with the value current; without one it logs and keeps the current item.
    bool select(T value)
    {
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i] == value) {
                setCurrentIndex(int(i));
                return true;
            }
        }
        Logger::logFormatted<WARNING>("XTypedComboBox<$>::select, value '$' not found",
                                      QString::fromLatin1(detail::typed_combo_type_name<T>()),
                                      value);
        return false;
    }

    std::vector<T> values;
    XEventListener<std::function<void(T)>> listenerValue;
    XEventListener<std::function<void(XOrvaneItem<T>)>> listenerItem;

private:
    void on_index_changed(int index)
    {
        if (index < 0 || index >= count())
            return;
        bool ok = false;
        const int data = itemData(index).toInt(&ok);
        if (!ok)
            return;
        listenerValue.fire(T(data));
        listenerItem.fire(XOrvaneItem<T> {T(data), currentText()});
    }
};

} // namespace orv
