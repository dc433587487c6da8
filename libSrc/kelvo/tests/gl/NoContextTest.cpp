/*
 * Calls the OpenGL helpers, the material cache, the head light and two kinds of view where no
 * OpenGL context is current, and checks what they log and answer instead of drawing. The tests
 * rely on a QApplication that runs on the offscreen platform, since the text expected from the
 * views names it. Logged lines are gathered in a LogCapture and compared as one ordered list, so
 * the order of the calls is part of each check. Only the error names, primitives and range checks
 * are plain calculations.
 */
#include <orv/BasicGLView.h>
#include <orv/Basic_GL_View.h>
#include <orv/ExtendedGL.h>
#include <orv/GLCache.h>
#include <orv/GLTools.h>
#include <orv/HeadLight.h>
#include <orv/Material.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "LoggedLines.h"
#include "QtPrinters.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Only the call matters: it runs during static initialisation, ahead of main() and thus of the
// QApplication.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

} // namespace

// Without a current context every helper logs one ERROR line and leaves OpenGL alone.
TEST(GLWithoutContext, HelpersLogInsteadOfCallingOpenGL)
{
    // With a context current the calls below would reach OpenGL and log nothing of the kind
    // expected, so the test stops here.
    ASSERT_EQ(QOpenGLContext::currentContext(), nullptr);
    orv::GLCache cache;
    orv::HeadLight light;
    // A helper that is handed this object has to notice the missing context before it calls
    // anything through it.
    orv::ExtendedGL functions; // never initialised
    const float red[4] = {1, 0, 0, 1};
    struct Row
    {
        // The name that starts the logged line. It is the name the helper reports, which need not
        // be the function called.
        const char *where;
        // One type for all rows, with or without captures. The rows that capture by reference use
        // the locals above, which outlive the table.
        std::function<void()> call;
    };
    const Row rows[] = {
        {"GLTools::lookAt",
         [] {
             orv::GLTools::lookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
         }},
        {"GLTools::toGL_ModelView",
         [] {
             orv::GLTools::toGL_ModelView(orv::Matrix4(true));
         }},
        {"GLTools::ensureRasterPos",
         [] {
             orv::GLTools::ensureRasterPos(1, 2, 0, 1);
         }},
        {"GLTools::show_GL_Error",
         [] {
             orv::GLTools::show_GL_Error(QStringLiteral("x"));
         }},
        {"GLTools::glDrawDummyLine",
         [] {
             orv::GLTools::glDrawDummyLine();
         }},
        {"gluPerspectiveReplacement",
         [] {
             orv::gluPerspectiveReplacement(90, 2, 1, 100);
         }},
        {"setPerspective",
         [] {
             orv::setPerspective(45, 1, 0.1, 100);
         }},
        {"glColor",
         [] {
             orv::glColor(orv::Color4::red);
         }},
        {"glClearColor",
         [] {
             orv::glClearColor(QColor(Qt::red));
         }},
        {"glVertex",
         [] {
             orv::glVertex(orv::Vector3(1, 2, 3));
         }},
        {"drawLine",
         [] {
             orv::drawLine(0, 0, 1, 1);
         }},
        {"glMaterial",
         [] {
             orv::glMaterial(orv::Material::ruby, 0x0404);
         }},
        {"GLCache::glMaterial",
         [&] {
             cache.glMaterial(functions, 0x0404, 0x1201, red);
         }},
        {"HeadLight::init",
         [&] {
             light.init(functions);
         }},
        {"ExtendedGL::lookAt",
         [&] {
             functions.lookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
         }},
    };
    // Opened after the table is built, which runs none of the calls, and before the first of them.
    orvtest::LogCapture log;
    std::vector<std::string> expected;
    for (const Row &row : rows) {
        row.call();
        // One line is expected per call, so a helper that stays silent or logs twice shifts the
        // list and fails the comparison.
        expected.push_back(std::string(row.where) + ", no current OpenGL context");
    }
    // Answers without a context: the defaults, no OpenGL call.
    EXPECT_TRUE(orv::get_opengl_version().isEmpty());
    EXPECT_EQ(orv::GLTools::getDepthBufferBits(), 0);
    EXPECT_FALSE(orv::GLTools::isRasterPosValid());
    // The answer is the identity matrix. Its log line names GLTools::fromGL_Matrix, not the
    // function called here, as the list below shows.
    EXPECT_EQ(orv::GLTools::fromGL_ModelView(), orv::Matrix4(true));
    for (const char *where : {"get_opengl_version", "GLTools::getDepthBufferBits",
                              "GLTools::isRasterPosValid", "GLTools::fromGL_Matrix"})
        expected.push_back(std::string(where) + ", no current OpenGL context");
    EXPECT_EQ(orvtest::stopLogged(log), expected);
}

// The parts that need no OpenGL at all.
TEST(GLWithoutContext, PrimitivesAndErrorNames)
{
    orvtest::LogCapture log;
    // Three and four nodes have primitives of their own, and five or more make a polygon. Anything
    // below three, negative counts included, falls back to points.
    EXPECT_EQ(orv::GLTools::getPrimitive(3), unsigned(GL_TRIANGLES));
    EXPECT_EQ(orv::GLTools::getPrimitive(4), unsigned(GL_QUADS));
    EXPECT_EQ(orv::GLTools::getPrimitive(5), unsigned(GL_POLYGON));
    EXPECT_EQ(orv::GLTools::getPrimitive(7), unsigned(GL_POLYGON));
    EXPECT_EQ(orv::GLTools::getPrimitive(2), unsigned(GL_POINTS));
    EXPECT_EQ(orv::GLTools::getPrimitive(0), unsigned(GL_POINTS));
    EXPECT_EQ(orv::GLTools::getPrimitive(-1), unsigned(GL_POINTS));
    // Only the counts that fall back to points are logged, each with its value.
    EXPECT_EQ(orvtest::stopLogged(log),
              (std::vector<std::string> {"GLTools::getPrimitive, nodesCount:2",
                                         "GLTools::getPrimitive, nodesCount:0",
                                         "GLTools::getPrimitive, nodesCount:-1"}));

    EXPECT_EQ(orv::GLTools::glErrorToString(0x0500), QStringLiteral("GL_INVALID_ENUM"));
    EXPECT_EQ(orv::GLTools::glErrorToString(0x0503), QStringLiteral("GL_STACK_OVERFLOW"));
    // 0x0506 is 1286 in decimal, the number in the text. The GLTools version does not know this
    // code, while the ExtendedGL version has a name for it.
    EXPECT_EQ(orv::GLTools::glErrorToString(0x0506), QStringLiteral("GL-ERR:1286 unknown"));
    EXPECT_EQ(orv::ExtendedGL::glErrorToString(0x0506),
              QStringLiteral("GL_INVALID_FRAMEBUFFER_OPERATION"));
    EXPECT_EQ(orv::ExtendedGL::glErrorToString(0x0505), QStringLiteral("GL_OUT_OF_MEMORY"));

    EXPECT_TRUE(orv::isOutOf_0_1_Range(-0.001f));
    // The literal rounds to the next float above 1, the smallest overshoot there is.
    EXPECT_TRUE(orv::isOutOf_0_1_Range(1.0000001f));
    // Each ordered comparison with NaN is false, so a plain test for below 0 or above 1 would let
    // it through.
    EXPECT_TRUE(orv::isOutOf_0_1_Range(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(orv::isOutOf_0_1_Range(0.0f));
    EXPECT_FALSE(orv::isOutOf_0_1_Range(1.0f));
}

namespace {

// Counts every hook a view runs.
class CountingView : public orv::BasicGLView
{
public:
    // One counter serves all four hooks, because the test expects that none of them runs.
    int hooks = 0;

protected:
    void iniGL() override { ++hooks; }
    void resizeGLF(float, float, float) override { ++hooks; }
    void renderGLF(float, float) override { ++hooks; }
    void paintOverlay2D(orv::XPainter &) override { ++hooks; }
};

} // namespace

// A view shown where no context can exist says why once, calls nothing and stays blank.
TEST(GLWithoutContext, ShownViewsLogOnceAndCallNothing)
{
    orvtest::LogCapture log;
    int callbacks = 0;
    orv::Basic_GL_View callbackView;
    // The callbacks capture the counter by reference. It is declared before the view and so
    // outlives it.
    callbackView.callbackIniGL = [&] {
        ++callbacks;
    };
    callbackView.callbackResizeGL = [&](int, int, float) {
        ++callbacks;
    };
    callbackView.callbackRenderGL = [&](int, int, float) {
        ++callbacks;
    };
    CountingView hookView;
    // The casts give the list a single element type. Its order also fixes the order of the two log
    // lines expected at the end.
    for (QOpenGLWidget *view :
         {static_cast<QOpenGLWidget *>(&callbackView), static_cast<QOpenGLWidget *>(&hookView)}) {
        view->resize(300, 200);
        view->show();
        // Lets the widget handle the events still waiting in the queue; without this, some of them
        // might not arrive before the checks.
        QCoreApplication::processEvents();
        // A new size, an update and later a second show give the view more occasions to log its
        // reason or to run a hook.
        view->resize(320, 240);
        view->update();
        QCoreApplication::processEvents();
        EXPECT_TRUE(view->grabFramebuffer().isNull());
        view->hide();
        view->show();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(hookView.hooks, 0);
    // The platform in quotes is the one the QApplication was started with; on another platform
    // this text would not match.
    const std::string reason =
        ", no OpenGL 2.1 context: platform 'offscreen' gave none (no display or no OpenGL "
        "driver)";
    // One line per view for the whole sequence of events. The first view reports itself as
    // Basic_XGL_View although its class is Basic_GL_View.
    EXPECT_EQ(orvtest::stopLogged(log),
              (std::vector<std::string> {"Basic_XGL_View::event" + reason,
                                         "BasicGLView::event" + reason}));
}
