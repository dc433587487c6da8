#pragma once

#include "TestArgv.h"
#include "XmlRead.h"

#include <orv/KernelGUI.h>

#include <initializer_list>

namespace orvtest {

// The program node stays protected in the kernel; tests set it as the runner does.
struct TestKernel : orv::KernelGUI
{
    using KernelGUI::KernelGUI;
    using KernelGUI::setNodeApp;
};

// A kernel over its own argument vector, which must outlive it.
struct KernelRun
{
    explicit KernelRun(std::initializer_list<const char *> args)
        : argv(args)
        , argc(argv.argc())
        , kernel(argc, argv.argv(), nullptr, false)
    { }

    Argv argv;
    int argc;
    TestKernel kernel;
};

} // namespace orvtest
