/*
 * Declares three components for a panel's tree: a text, a clickable text and empty room. Button
 * inherits Label's text, size and eatsMouseEvents, replacing its drawing, type, description and
 * mouse handling. Spacer shares only the Component base with them.
 */
#pragma once

#include <orv/LWComponent.h>
#include <orv/kelvo_export.h>

namespace orv::LW {

// A text with margins round it.
class ORV_KELVO_EXPORT Label : public Component
{
public:
    Label();
    QString toString() override;
    bool eatsMouseEvents() override;
    QString type() override;
    QSize prefSize() override;
    void draw(XPainter &painter) override;
    QString text() override;
    void setText(const QString &text) override;

    void setArgs(const QString &text, const QColor &textColour, const QColor &background);
    void setArgs(const QString &text, const QMargins &margins);

    // Public, so assigning it directly bypasses setText.
    QString textLabel;

protected:
    // The label's drawing with the given fill.
    void drawWithFill(XPainter &painter, const QColor &fill);
    // Not virtual: the caller passes the type name to be used.
    QString describe(const char *typeName);
};

class ORV_KELVO_EXPORT Button : public Label
{
public:
    Button();
    QString toString() override;
    QString type() override;
    void draw(XPainter &painter) override;
    void lw_mouse_action(std::stack<Component_Event_Pair> &stack, const LWMouseEvent &ev) override;

    // Held per button, so one can be recoloured alone; the default is opaque red 47, green 107,
    // blue 50.
    QColor colorSelected {QStringLiteral("#2F6B32")};
};

// Transparent room that grows both ways.
class ORV_KELVO_EXPORT Spacer : public Component
{
public:
    Spacer();
    QString toString() override;
    bool eatsMouseEvents() override;
    QString type() override;
    QSize prefSize() override;
    void draw(XPainter &painter) override;
    void lw_mouse_action(std::stack<Component_Event_Pair> &stack, const LWMouseEvent &ev) override;

    // Sets each direction separately, so a spacer can grow in width only.
    void setArgs(bool growWidth, bool growHeight);
};

} // namespace orv::LW
