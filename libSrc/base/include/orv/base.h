// Every public header of the base library.
#pragma once

#include <orv/ArgsEnv.h>
#include <orv/CommandLine.h>
#include <orv/FailureChecks.h>
#include <orv/Kernel.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/OrvLibraries.h>
#include <orv/OrvTime.h>
#include <orv/OrvVersion.h>
#include <orv/Platform.h>
#include <orv/Replacer.h>
#include <orv/Tokenizer.h>
#include <orv/XStringStream.h>
