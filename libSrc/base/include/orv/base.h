// Every public header of the base library.
#pragma once

#include <orv/AtomicBits.h>
#include <orv/FailureChecks.h>
#include <orv/GuiThread.h>
#include <orv/KernelEvents.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/OrvLibraries.h>
#include <orv/OrvTime.h>
#include <orv/OrvVersion.h>
#include <orv/Platform.h>
#include <orv/Replacer.h>
#include <orv/Tokenizer.h>
#include <orv/XAtomic.h>
#include <orv/XError.h>
#include <orv/XEventListener.h>
#include <orv/XLibBase.h>
#include <orv/XMutexLocker.h>
#include <orv/XStringStream.h>
#include <orv/XThread.h>
#include <orv/XThreadPool.h>
#include <orv/XWorker.h>
