#pragma once

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XEventListener.h>
#include <orv/XPanel.h>
#include <orv/XRadioButton.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QString>

#include <functional>

namespace orv {

// Radio buttons in one panel whose ids are values of the enumeration T; a click, and select, call
// the listeners with the value.
template<typename T>
class XButtonGroupTyped : public QButtonGroup
{
public:
    // The parent is the panel the buttons go into.
    explicit XButtonGroupTyped(QObject *parent = nullptr)
        : QButtonGroup(parent)
    {
        connect(this, &QButtonGroup::idClicked, this, [this](int id) { listeners.fire(T(id)); });
    }

    // A checkable radio button in the parent panel, registered with the value.
    XRadioButton *createRadioButton(const QString &text, T value)
    {
        auto *panel = dynamic_cast<XPanel *>(parent());
        if (!panel)
            nullPointerHandling("libSrc/kelvo/include/orv/XButtonGroupTyped", __LINE__,
                                QStringLiteral("pan == NULL"));
        auto *button = panel->add(new XRadioButton(text, QString()));
        button->setCheckable(true);
        addButton(button, int(value));
        return button;
    }

    // Checks the button of the value and calls the listeners with it.
    void select(T value)
    {
        QAbstractButton *b = button(int(value));
        if (!b) {
            Logger::logFormatted<WARNING>(
                "XButtonGroupTyped<TYPE>::select, bt with ID:$ does not exist", int(value));
            return;
        }
        b->setChecked(true);
        listeners.fire(value);
    }

    XEventListener<std::function<void(T)>> listeners;
};

} // namespace orv
