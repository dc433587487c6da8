/*
 * An SVG view that loads a file and fixes its own size when the given one is not empty.
 */
#include <orv/XSvgWidget.h>

namespace orv {

XSvgWidget::XSvgWidget() = default;

XSvgWidget::~XSvgWidget() = default;

void XSvgWidget::set_args(const QString &file, const QSize &size)
{
    load(file);
    if (!size.isEmpty())
        setFixedSize(size);
}

} // namespace orv
