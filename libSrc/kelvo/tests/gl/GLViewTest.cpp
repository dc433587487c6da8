// The OpenGL views shown on a virtual X display: hooks, callbacks, frames and events.
#include <orv/BasicGLView.h>
#include <orv/Basic_GL_View.h>
#include <orv/Color4.h>
#include <orv/GLTools.h>
#include <orv/LogMessage.h>
#include <orv/XPainter.h>

#include "FreshLogger.h"
#include "GLTestContext.h"
#include "LogRecorder.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// Shows real view widgets and checks what their hooks receive, what the frames contain and how
// events and repaint requests travel. Two small subclasses record calls or OpenGL state during
// painting; the tests show a view, wait until it is exposed, grab a frame and then compare the
// records with the image. Direct calls to the resize and paint hooks are made between makeCurrent
// and doneCurrent.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// The named colours have alpha 0: opaque copies keep the grabbed colours unpremultiplied.
const orv::Color4 clearColour(orv::Color4::cornflowerBlue, 1.0f);

// Why a shown view got no usable context; empty when it did.
QString viewReason(QOpenGLWidget &view)
{
    if (!view.isValid())
        return QStringLiteral("the view got no OpenGL context");
    // A widget's context is current by itself only inside its OpenGL hooks, so it is made current
    // for the renderer print and released again.
    view.makeCurrent();
    const QString reason = orvtest::reasonWithoutGL(*view.context());
    if (reason.isEmpty())
        orvtest::printRenderer(*view.context());
    view.doneCurrent();
    return reason;
}

using Call = std::tuple<int, int, float>;

// Records its calls and makes Qt's own protected entry points reachable.
class CallbackView : public orv::Basic_GL_View
{
public:
    CallbackView()
    {
        // The callbacks are set in the constructor, before the view can be shown, so the single
        // initialisation is counted too.
        callbackIniGL = [this] {
            ++inits;
        };
        callbackResizeGL = [this](int w, int h, float a) {
            resizes.emplace_back(w, h, a);
        };
        callbackRenderGL = [this](int w, int h, float a) {
            renders.emplace_back(w, h, a);
            glClearColor(clearColour.getRed(), clearColour.getGreen(), clearColour.getBlue(), 1);
            glClear(GL_COLOR_BUFFER_BIT);
        };
    }
    void resizeQt(int w, int h) { resizeGL(w, h); }
    void paintQt() { paintGL(); }

    int inits = 0;
    std::vector<Call> resizes;
    std::vector<Call> renders;
    int pressesSeenByQt = 0;

protected:
    // Does not call the base class; it only counts the presses that get past the listeners.
    void mousePressEvent(QMouseEvent *) override { ++pressesSeenByQt; }
};

// A 3-D clear and a white overlay rectangle.
class OverlayView : public orv::BasicGLView
{
public:
    void resizeQt(int w, int h) { resizeGL(w, h); }

    std::array<float, 16> projection {};
    std::array<float, 16> modelView {};
    bool depthTest = false;
    int frames = 0;

protected:
    void renderGLF(float, float) override
    {
        // The matrices and the depth test are read before anything is drawn, so they show the
        // state the base class prepared for the pass.
        ++frames;
        glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        orv::glClearColor(clearColour);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void paintOverlay2D(orv::XPainter &painter) override
    {
        // Covers x 10 to 49 and y 10 to 39, so (48, 38) is just inside the far corner and (5, 5)
        // outside.
        painter.fillRect(QRect(10, 10, 40, 30), Qt::white);
    }
};

// The projection of a 45-degree perspective with near 0.1 and far 100.
void expectPerspective(const std::array<float, 16> &m, float aspect)
{
    // Half of 45 degrees is 22.5, so f is about 2.414; with an aspect of 1.5, m[0] is about 1.609.
    const double f = 1.0 / std::tan(45.0 * M_PI / 360.0);
    // Takes the float nearest to 0.1 and widens it, so the expected values start from the same
    // rounding as a near plane kept as float.
    const double n = double(0.1f);
    const double far = 100.0;
    EXPECT_NEAR(m[0], f / aspect, 1e-4);
    EXPECT_NEAR(m[5], f, 1e-4);
    EXPECT_NEAR(m[10], (far + n) / (n - far), 1e-4);
    EXPECT_NEAR(m[11], -1.0, 1e-6);
    EXPECT_NEAR(m[14], 2 * far * n / (n - far), 1e-4);
}

} // namespace

TEST(GLView, CallbacksGetTheSizeAndTheFrameShowsTheirColour)
{
    CallbackView view;
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ORV_NEED_GL(viewReason(view));
    const QImage frame = view.grabFramebuffer();
    EXPECT_EQ(view.inits, 1);
    ASSERT_FALSE(view.resizes.empty());
    // Showing a view may resize and paint it more than once, so only the last call is compared,
    // while the initialisation must have run exactly once.
    EXPECT_EQ(view.resizes.back(), Call(300, 200, 1.5f));
    ASSERT_FALSE(view.renders.empty());
    EXPECT_EQ(view.renders.back(), Call(300, 200, 1.5f));
    ASSERT_EQ(frame.size(), QSize(300, 200));
    orvtest::expectPixel(frame, 150, 100, clearColour);
    orvtest::expectPixel(frame, 0, 199, clearColour);

    // A height of 0 counts as 1: the aspect stays finite.
    view.resizes.clear();
    view.renders.clear();
    view.resize(300, 0);
    // The hooks are called directly here, outside Qt's own painting, so the context has to be made
    // current first. The lists were emptied, so exactly one entry each is accepted: 300 / 1 gives
    // the aspect 300.
    view.makeCurrent();
    view.resizeQt(300, 0);
    view.paintQt();
    view.doneCurrent();
    EXPECT_EQ(view.resizes, std::vector<Call> {Call(300, 1, 300.0f)});
    EXPECT_EQ(view.renders, std::vector<Call> {Call(300, 1, 300.0f)});

    // Without callbacks the view draws nothing of its own and reports no error.
    orvtest::LogCapture log;
    orv::Basic_GL_View bare;
    bare.resize(64, 64);
    bare.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bare));
    EXPECT_EQ(bare.grabFramebuffer().size(), QSize(64, 64));
    log.stop();
    // The word is tested as a bit mask: other kinds of log lines are allowed, only those with the
    // error bit fail.
    for (const orvtest::LogRecorder::Line &line : log.recorder->lines)
        EXPECT_FALSE(line.word & orv::ERROR) << line.text.toStdString();
}

TEST(GLView, OverlayIsPaintedOverThe3DPass)
{
    OverlayView view;
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ORV_NEED_GL(viewReason(view));
    const QImage frame = view.grabFramebuffer();
    EXPECT_GE(view.frames, 1);
    EXPECT_TRUE(view.depthTest);
    EXPECT_TRUE(view.openglVersion.startsWith(orv::get_opengl_version().left(3)));
    // Needed beside the prefix check, because an empty prefix matches every string, even an empty
    // one.
    EXPECT_FALSE(view.openglVersion.isEmpty());
    expectPerspective(view.projection, 1.5f);
    const std::array<float, 16> identity {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(view.modelView, identity);
    orvtest::expectPixel(frame, 20, 20, orv::Color4(1.0f, 1.0f, 1.0f, 1.0f));
    orvtest::expectPixel(frame, 48, 38, orv::Color4(1.0f, 1.0f, 1.0f, 1.0f));
    orvtest::expectPixel(frame, 150, 100, clearColour);
    orvtest::expectPixel(frame, 5, 5, clearColour);

    // A second frame sees the state of the first 3-D pass, not the overlay's.
    view.grabFramebuffer();
    EXPECT_GE(view.frames, 2);
    EXPECT_TRUE(view.depthTest);
    expectPerspective(view.projection, 1.5f);

    view.makeCurrent();
    view.resizeQt(800, 600);
    std::array<float, 16> projection {};
    // The transposition returns the matrix to OpenGL's column order, which expectPerspective
    // indexes.
    orv::GLTools::fromGL_Projection().getTransposed(projection.data());
    expectPerspective(projection, 800.0f / 600.0f);
    view.resizeQt(800, 0);
    orv::GLTools::fromGL_Projection().getTransposed(projection.data());
    expectPerspective(projection, 800.0f);
    view.doneCurrent();
    // The counter and the debug flag are static and shared by all views in the process. A test
    // that turned the flag on earlier would upset this 0 and the 1 below.
    EXPECT_EQ(orv::BasicGLView::counterPaint.load(), 0u) << "counts only with the debug flag";
    EXPECT_EQ(view.getModelDimension(), 1.0f);

    // With the debug flag every frame is counted; its banner shows the count before it.
    orvtest::LogCapture log;
    // The flag is on for a single grabbed frame, so the counter goes from 0 to 1 and one banner is
    // expected, still showing 0.
    orv::BasicGLView::atomicDebugFlag = true;
    view.grabFramebuffer();
    orv::BasicGLView::atomicDebugFlag = false;
    EXPECT_EQ(orv::BasicGLView::counterPaint.load(), 1u);
    const std::vector<std::string> banner = log.stop(QStringLiteral("------->> [ "));
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0].substr(0, 15), "------->> [ 0 ]");
}

TEST(GLView, ConsumedEventsNeverReachQt)
{
    CallbackView view;
    view.resize(100, 100);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    viewReason(view); // events need no OpenGL: the test runs either way
    bool consume = true;
    // The listener captures the variable by reference, so the same listener consumes the first
    // press and lets the second through.
    view.listenerMousePress += [&consume](const orv::XMouseEvent &e) {
        e.setConsumed(consume);
    };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_TRUE(QCoreApplication::sendEvent(&view, &press));
    EXPECT_EQ(view.pressesSeenByQt, 0);
    consume = false;
    QMouseEvent again(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &again);
    EXPECT_EQ(view.pressesSeenByQt, 1);
    EXPECT_EQ(view.toString().toStdString(), "XEventPropagation<Basic_GL_View>");
}

TEST(GLView, RepaintRequestsFromAnyThread)
{
    CallbackView view;
    view.resize(120, 80);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ORV_NEED_GL(viewReason(view));
    // Lets repaints left over from showing the view finish, so that they are not mistaken for the
    // one the worker requests.
    QTest::qWait(50);
    const size_t before = view.renders.size();
    std::thread worker([&view] { view.updateGLWidget(); });
    worker.join();
    // The wait keeps processing events on this thread, which lets the requested repaint run. It
    // ends as soon as a new render is recorded and gives up after 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.renders.size() > before; }, 5000));

    // A request for a view that is gone by the time the GUI thread runs it does nothing.
    auto *gone = new CallbackView;
    gone->resize(50, 50);
    gone->show();
    std::thread late([gone] { gone->updateGLWidget(); });
    // The order matters: the join ensures the worker no longer uses the view, and the delete comes
    // before this thread processes events again, so the request is handled only in the wait below,
    // when the view is gone.
    late.join();
    delete gone;
    QTest::qWait(50);
}
