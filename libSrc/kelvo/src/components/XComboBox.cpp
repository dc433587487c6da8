#include <orv/XComboBox.h>

namespace orv {

XComboBox::XComboBox() = default;

XComboBox::~XComboBox() = default;

} // namespace orv
