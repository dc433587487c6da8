#pragma once

#include <QString>

class QEvent;
class QOpenGLFunctions_2_1;
class QOpenGLWidget;

namespace orv::gl {

// Initialises functions for the view's current context; false when that context cannot serve
// fixed-function OpenGL 2.1 drawing, with one ERROR line "<where>, no OpenGL 2.1 context: <why>"
// unless reported is set already.
bool prepareView(QOpenGLFunctions_2_1 &functions, const char *where, bool &reported);

// After Qt handled a show or resize event of the view: the same ERROR line once when the view is
// shown with a size but got no context at all.
void checkContextAfter(const QOpenGLWidget &view, const QEvent *event, const char *where,
                       bool &reported);

// Clears the current context's framebuffer to black, for a view that draws nothing.
void clearToBlank();

} // namespace orv::gl
