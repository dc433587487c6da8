#pragma once

#include <orv/kelvo_export.h>

#include <QSize>
#include <QString>
#include <QSvgWidget>

namespace orv {

// One SVG picture, optionally at a fixed size.
class ORV_KELVO_EXPORT XSvgWidget : public QSvgWidget
{
    Q_OBJECT

public:
    XSvgWidget();
    ~XSvgWidget() override;

    // An empty size leaves the widget's size free.
    void set_args(const QString &file, const QSize &size);
};

} // namespace orv
