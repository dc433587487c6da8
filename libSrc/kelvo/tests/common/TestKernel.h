#pragma once

#include <orv/KernelGUI.h>

namespace orvtest {

// The program node stays protected in the kernel; tests set it as the runner does.
struct TestKernel : orv::KernelGUI
{
    using KernelGUI::KernelGUI;
    using KernelGUI::setNodeApp;
};

// The one kernel of an executable whose main() is the GUI-kernel test main; its command is "app".
TestKernel &testKernel();

} // namespace orvtest
