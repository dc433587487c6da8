// Every public header of the GUI library.
#pragma once

#include <orv/KelvoGroup.h>
#include <orv/NodeTreeModel.h>
#include <orv/PreviewAscii.h>
#include <orv/XClipboard.h>
#include <orv/XPainter.h>
