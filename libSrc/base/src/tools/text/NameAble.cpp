/*
 * Keeps one text and returns it unchanged.
 */
#include <orv/NameAble.h>

namespace orv {

NameAble::NameAble() = default;

NameAble::NameAble(const QString &name)
    : name(name)
{ }

// A null pointer gives a null QString; other input is decoded as UTF-8.
NameAble::NameAble(const char *name)
    : name(name ? QString::fromUtf8(name) : QString())
{ }

NameAble::NameAble(const NameAble &other) = default;

NameAble &NameAble::operator=(const NameAble &other) = default;

NameAble::~NameAble() = default;

QString NameAble::toString()
{
    return name;
}

QString NameAble::orvType()
{
    return QStringLiteral("NameAble");
}

} // namespace orv
