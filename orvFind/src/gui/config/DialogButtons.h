#pragma once

#include <QString>

namespace orv {
class XButton;
class XPanel;
} // namespace orv

namespace orvFinder {

// A row with an OK and a Cancel button at its left, with the application's icons.
void ok_cancel_row(orv::XPanel *panel, orv::XButton **ok, orv::XButton **cancel,
                   const QString &okText, const QString &cancelText);

} // namespace orvFinder
