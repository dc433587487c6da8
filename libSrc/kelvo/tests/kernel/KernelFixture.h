#pragma once

#include "TestArgv.h"
#include "TestKernel.h"
#include "XmlRead.h"

#include <orv/KernelGUI.h>

#include <initializer_list>

namespace orvtest {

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
