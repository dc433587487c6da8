// Every public header of the base library.
#pragma once

#include <orv/FailureChecks.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/OrvLibraries.h>
#include <orv/OrvTime.h>
#include <orv/OrvVersion.h>
#include <orv/XStringStream.h>
#include <orv/Platform.h>
