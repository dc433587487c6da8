#pragma once

#include <QSize>
#include <QWidget>

namespace orvtest {

// A widget that asks for one size.
class Sized : public QWidget
{
public:
    explicit Sized(QSize s)
        : hint(s)
    { }
    QSize sizeHint() const override { return hint; }
    QSize minimumSizeHint() const override { return hint; }
    QSize hint;
};

} // namespace orvtest
