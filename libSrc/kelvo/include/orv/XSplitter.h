#pragma once

#include <orv/kelvo_export.h>

#include <QSplitter>
#include <QString>

namespace orv {

// Two or more widgets side by side (horizontal) or one above the other, with movable dividers.
class ORV_KELVO_EXPORT XSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit XSplitter(bool horizontal = true);
    ~XSplitter() override;

    // "XSplitter, n widgets".
    virtual QString toString() const;
};

} // namespace orv
