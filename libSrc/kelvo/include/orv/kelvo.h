// Every public header of the GUI library.
#pragma once

#include <orv/EventFilter.h>
#include <orv/KelvoGroup.h>
#include <orv/KelvoTesting.h>
#include <orv/KernelGUI.h>
#include <orv/OrvaneEngine.h>
#include <orv/XClipboard.h>
#include <orv/XPainter.h>
#include <orv/XTools.h>
