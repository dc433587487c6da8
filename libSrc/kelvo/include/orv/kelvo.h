// Every public header of the GUI library.
#pragma once

#include <orv/BaseEventPropagation.h>
#include <orv/KelvoGroup.h>
#include <orv/XClipboard.h>
#include <orv/XEnterEvent.h>
#include <orv/XEventDispatcher.h>
#include <orv/XEventPropagation.h>
#include <orv/XMouseDelta.h>
#include <orv/XMouseEvent.h>
#include <orv/XMouseEventListener.h>
#include <orv/XOrvEvent.h>
#include <orv/XOrvKeyEvent.h>
#include <orv/XPainter.h>
#include <orv/XPanel.h>
#include <orv/XResizeEvent.h>
#include <orv/XTouchEvent.h>
#include <orv/XWheelEvent.h>
