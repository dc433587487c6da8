#pragma once

#include <orv/kelvo_export.h>

#include <QString>

namespace orv {

// A widget that shows one text: setString and getString work the same on every such widget.
class ORV_KELVO_EXPORT BaseGuiString
{
public:
    BaseGuiString() = default;
    BaseGuiString(const BaseGuiString &) = default;
    BaseGuiString(BaseGuiString &&) = default;
    BaseGuiString &operator=(const BaseGuiString &) = default;
    BaseGuiString &operator=(BaseGuiString &&) = default;
    virtual ~BaseGuiString();

    // From any thread: the text reaches the widget on the GUI thread, at once when called there.
    // A widget destroyed before a queued call runs is left alone.
    void setString(const QString &text);
    // The widget's text, at once; for the GUI thread.
    QString getString() const { return get_string(); }

protected:
    virtual void set_string(const QString &text) = 0;
    virtual QString get_string() const = 0;
};

// The text of a widget class T through T's own setText and text; nothing while no widget is set.
template<typename T>
class StringSetter : public BaseGuiString
{
public:
    StringSetter() = default;
    StringSetter(const StringSetter &) = default;
    StringSetter &operator=(const StringSetter &) = default;
    StringSetter &operator=(StringSetter &&) = default;

protected:
    void set_string(const QString &text) override
    {
        if (textWidget)
            textWidget->setText(text);
    }
    QString get_string() const override { return textWidget ? textWidget->text() : QString(); }

    // Set by the widget's constructor once it is built; never owned.
    T *textWidget = nullptr;
};

} // namespace orv
