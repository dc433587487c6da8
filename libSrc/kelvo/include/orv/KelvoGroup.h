#pragma once

#include <orv/kelvo_export.h>

#include <QString>

#include <vector>

class QWidget;

namespace orv {

// Widgets that are enabled or disabled together. The group does not own them.
class ORV_KELVO_EXPORT KelvoGroup
{
public:
    QWidget *append(QWidget *widget);
    QWidget *operator+=(QWidget *widget) { return append(widget); }
    bool remove(QWidget *widget);
    bool operator-=(QWidget *widget) { return remove(widget); }

    void setEnabled(bool on);

    QString toString() const;
    void show(unsigned indent) const;

    std::vector<QWidget *> widgets;
};

} // namespace orv
