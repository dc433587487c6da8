#pragma once

#include <orv/TypeEditor.h>
#include <orv/kelvo_export.h>

#include <QColor>

namespace orv {

class XColorLabel;

// A colour shown as a swatch; a colour picked on the swatch becomes the value and fires accept.
class ORV_KELVO_EXPORT EditorQColor : public AbstractPanel<QColor>
{
    Q_OBJECT

public:
    static const char *const nameColLabel;

    EditorQColor();
    ~EditorQColor() override;

    bool parseField() override;
    void setToolTip(const QString &text) override;
    void setValueCurrent(const QColor &color) override;
    void setWidthMinColorLabel(int width);

    XColorLabel *colorLabel() const { return colLabel; }

private:
    XColorLabel *colLabel = nullptr;
};

} // namespace orv
