#pragma once

#include <orv/XEventListener.h>
#include <orv/XLabel.h>
#include <orv/kelvo_export.h>

#include <QColor>

#include <functional>

namespace orv {

class XMouseEvent;

// A colour swatch: a release on it asks for a new colour.
class ORV_KELVO_EXPORT XColorLabel : public XLabel
{
    Q_OBJECT

public:
    // Asks the user for a colour starting at initial; true and the colour in chosen when one
    // was picked.
    using Picker = std::function<bool(QColor initial, QColor &chosen, QWidget *parent)>;

    XColorLabel();
    ~XColorLabel() override;

    void setCol(const QColor &color);
    // Invalid until setCol or the first pick.
    QColor color() const { return col; }
    void setWidth(unsigned width);
    // Set: only a release with Ctrl asks; else only one without Ctrl, Shift and Alt.
    void set_control_key_need(bool need) { flagControlKey = need; }
    bool is_control_key_need() const { return flagControlKey; }
    // The modal colour dialog by default.
    void setPicker(Picker picker) { pick = std::move(picker); }

    XEventListener<std::function<void(QColor)>> listenerColor;

private:
    void onRelease(const XMouseEvent &e);
    void showColor(const QColor &color);

    QColor col;
    bool flagControlKey = false;
    Picker pick;
};

} // namespace orv
