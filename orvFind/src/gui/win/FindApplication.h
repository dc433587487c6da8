#pragma once

namespace orv {
class KernelGUI;
}

// The file-search application, the registered program "app".
class FindApplication
{
public:
    // 0 when another instance runs, 1 when the command line's keys are refused, else the
    // result of the event loop.
    static int orvFind(orv::KernelGUI &kernel);
};
