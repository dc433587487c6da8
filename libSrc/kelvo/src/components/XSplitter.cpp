#include <orv/XSplitter.h>

namespace orv {

XSplitter::XSplitter(bool horizontal)
    : QSplitter(horizontal ? Qt::Horizontal : Qt::Vertical)
{ }

XSplitter::~XSplitter() = default;

QString XSplitter::toString() const
{
    return QStringLiteral("XSplitter, %1 widgets").arg(count());
}

} // namespace orv
