// OpenGL state set by the helpers, read back through OpenGL itself on a windowless context.
#include <orv/ExtendedGL.h>
#include <orv/GLCache.h>
#include <orv/GLTools.h>
#include <orv/HeadLight.h>
#include <orv/Material.h>

#include "FreshLogger.h"
#include "GLTestContext.h"
#include "LogRecorder.h"
#include "LoggedLines.h"
#include "QtPrinters.h"

#include <QMatrix4x4>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Calls the OpenGL helpers and compares the state they leave with values read straight from
// OpenGL. Each test builds its own context, so it starts from OpenGL's defaults and shares no
// OpenGL state with the others; it stops early through ORV_NEED_GL when there is no usable
// context. Where a helper reports through the log, the test opens a LogCapture before the calls
// and compares the lines after stopping it.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

using Floats16 = std::array<float, 16>;

// The array starts zeroed, so elements a query does not write stay 0. The query must return at
// most 16 values, or OpenGL writes past the end.
Floats16 readFloats(orv::ExtendedGL &gl, GLenum which)
{
    Floats16 m {};
    gl.glGetFloatv(which, m.data());
    return m;
}

// The tolerance is absolute and applies to each element. A tolerance of 0 demands equal values,
// which suits matrices that are loaded and never calculated.
void expectNear(const Floats16 &actual, const Floats16 &expected, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

// Column-major, as OpenGL keeps it.
const Floats16 identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

TEST(GLState, LookAtReplacesTheModelView)
{
    orvtest::GLTestContext ctx;
    ORV_NEED_GL(ctx.reason);
    struct Row
    {
        const char *what;
        orv::Vector3 eye, center, up;
        Floats16 expected; // column-major
    };
    // In the second row the view direction is (-1, 0, 0) and up is y, so the side axis, view x up,
    // is (0, 0, -1). The axes form the rows of the rotation, hence -1 at index 8 and 1 at index 2;
    // the eye's distance of 3 becomes -3 at index 14.
    const Row rows[] = {
        {"eye on the z axis: a pure translation",
         {0, 0, 5},
         {0, 0, 0},
         {0, 1, 0},
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1}},
        {"looking along x",
         {3, 0, 0},
         {0, 0, 0},
         {0, 1, 0},
         {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -3, 1}},
        // Degenerate looks give zero axes instead of dividing by zero.
        {"eye equal to center",
         {1, 2, 3},
         {1, 2, 3},
         {0, 1, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"up along the view",
         {0, 0, 5},
         {0, 0, 0},
         {0, 0, 1},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ctx.gl.glMatrixMode(GL_MODELVIEW);
        // A scale of 2 with a translation is loaded first, so a lookAt that multiplied instead of
        // replacing would give a different matrix.
        ctx.gl.glLoadMatrixf(Floats16 {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1}.data());
        orv::GLTools::lookAt(row.eye, row.center, row.up);
        expectNear(readFloats(ctx.gl, GL_MODELVIEW_MATRIX), row.expected, 1e-6f);
        for (float v : readFloats(ctx.gl, GL_MODELVIEW_MATRIX))
            EXPECT_FALSE(std::isnan(v));
        // From identity, loading and multiplying give the same result, so the member is checked
        // here for its values only.
        ctx.gl.glLoadIdentity();
        ctx.gl.lookAt(row.eye, row.center, row.up);
        expectNear(readFloats(ctx.gl, GL_MODELVIEW_MATRIX), row.expected, 1e-6f);
    }
}

TEST(GLState, PerspectiveMatchesTheFrustum)
{
    orvtest::GLTestContext ctx;
    ORV_NEED_GL(ctx.reason);
    ctx.gl.glMatrixMode(GL_PROJECTION);
    ctx.gl.glLoadIdentity();
    // These bounds are what the perspective calls below must arrive at: 90 degrees with near 1
    // gives a top of tan(45) * 1 = 1, and the aspect of 2 gives a right edge of 2.
    ctx.gl.glFrustum(-2, 2, -1, 1, 1, 100);
    const Floats16 frustum = readFloats(ctx.gl, GL_PROJECTION_MATRIX);

    ctx.gl.glLoadIdentity();
    orv::gluPerspectiveReplacement(90, 2, 1, 100);
    expectNear(readFloats(ctx.gl, GL_PROJECTION_MATRIX), frustum, 1e-6f);
    ctx.gl.glLoadIdentity();
    ctx.gl.gluPerspectiveReplacement(90, 2, 1, 100);
    expectNear(readFloats(ctx.gl, GL_PROJECTION_MATRIX), frustum, 1e-6f);
    // setPerspective loads instead of multiplying.
    ctx.gl.glMatrixMode(GL_MODELVIEW);
    // The model-view is the selected matrix here, so the helper has to reach the projection by
    // itself. The projection still holds the frustum, and multiplying would leave the frustum
    // times itself.
    orv::setPerspective(90, 2, 1, 100);
    expectNear(readFloats(ctx.gl, GL_PROJECTION_MATRIX), frustum, 1e-6f);

    // A degenerate frustum is OpenGL's error, reported on request; the matrix stays.
    const char *const cases[] = {"zNear 0", "zNear equal to zFar"};
    const double nearFar[2][2] = {{0, 100}, {5, 5}};
    orvtest::LogCapture log;
    std::vector<std::string> expected;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i]);
        ctx.gl.glMatrixMode(GL_PROJECTION);
        ctx.gl.glLoadIdentity();
        orv::gluPerspectiveReplacement(60, 1.5, nearFar[i][0], nearFar[i][1]);
        // The error has to be fetched in the same round: OpenGL keeps an error flag until it is
        // read, so a second failure with the same code would merge with the first and give one
        // line instead of two.
        orv::GLTools::show_GL_Error(QString::fromLatin1(cases[i]));
        expected.push_back(std::string("openGL Error:GL_INVALID_VALUE, context:") + cases[i]);
        expectNear(readFloats(ctx.gl, GL_PROJECTION_MATRIX), identity, 0.0f);
    }
    EXPECT_EQ(orvtest::stopLogged(log), expected);
}

TEST(GLState, RasterPositionOutsideTheViewport)
{
    orvtest::GLTestContext ctx;
    ORV_NEED_GL(ctx.reason);
    ctx.gl.glViewport(0, 0, 64, 64);
    // The point lies left of the 64-pixel viewport. A plain glRasterPos call that is clipped marks
    // the raster position invalid, so the validity check below matters as much as the coordinates.
    orv::GLTools::ensureRasterPos(-10.5f, 20.25f, 0.0f, 1.0f);
    float raster[4] = {};
    ctx.gl.glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    EXPECT_FLOAT_EQ(raster[0], -10.5f);
    EXPECT_FLOAT_EQ(raster[1], 20.25f);
    EXPECT_FLOAT_EQ(raster[2], 0.0f);
    EXPECT_TRUE(orv::GLTools::isRasterPosValid());
    const orv::Vector2 whole = orv::GLTools::getRasterPos(); // integers, rounded by OpenGL
    // The tolerance of 0.5 accepts either neighbour: -10.5 may come back as -10 or -11, and 20.25
    // as 20.
    EXPECT_NEAR(whole.getX(), -10.5f, 0.5f);
    EXPECT_NEAR(whole.getY(), 20.25f, 0.5f);
    // Viewport, matrix mode and matrices are as before.
    int viewport[4] = {};
    ctx.gl.glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[2], 64);
    // The test itself never selects a matrix, so the mode expected here is the default of a new
    // context, and so is the identity projection below.
    int mode = 0;
    ctx.gl.glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    expectNear(readFloats(ctx.gl, GL_PROJECTION_MATRIX), identity, 0.0f);

    orvtest::LogCapture log;
    // The first x is not a number; the second, 3e9, is beyond the largest 32-bit int, 2147483647.
    // The two calls must leave two log lines.
    orv::GLTools::ensureRasterPos(std::nanf(""), 1.0f, 0.0f, 1.0f);
    orv::GLTools::ensureRasterPos(3e9f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(log.stop(QStringLiteral("GLTools::ensureRasterPos")).size(), 2u);
    orv::GLTools::show_GL_Error();
}

TEST(GLState, MatricesRoundTripWithTheTransposition)
{
    orvtest::GLTestContext ctx;
    ORV_NEED_GL(ctx.reason);
    orv::Matrix4 m(true);
    m.set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // The same matrix in OpenGL's order: the 2 in the first row, second column of m is at index 4
    // here, not at index 1. Sixteen different values make a missing or doubled transposition
    // visible.
    const Floats16 columns = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
    struct Row
    {
        const char *what;
        GLenum query;
        // Plain function pointers let one loop run the same round trip for the three matrices.
        void (*load)(const orv::Matrix4 &);
        orv::Matrix4 (*read)();
    };
    const Row rows[] = {
        {"model-view", GL_MODELVIEW_MATRIX, orv::GLTools::toGL_ModelView,
         orv::GLTools::fromGL_ModelView},
        {"projection", GL_PROJECTION_MATRIX, orv::GLTools::toGL_Projection,
         orv::GLTools::fromGL_Projection},
        {"texture", GL_TEXTURE_MATRIX, orv::GLTools::toGL_Texture, orv::GLTools::fromGL_Texture},
    };
    // QMatrix4x4 reads its sixteen values row by row, so q is the same matrix as m and must
    // produce the same columns.
    const QMatrix4x4 q(m.getElements());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        row.load(m);
        expectNear(readFloats(ctx.gl, row.query), columns, 0.0f);
        EXPECT_EQ(row.read(), m);
        EXPECT_EQ(orv::GLTools::fromGL_Matrix(row.query), m);
    }
    ctx.gl.setMatrix_ModelView(m);
    expectNear(readFloats(ctx.gl, GL_MODELVIEW_MATRIX), columns, 0.0f);
    ctx.gl.setMatrix_Projection(q);
    expectNear(readFloats(ctx.gl, GL_PROJECTION_MATRIX), columns, 0.0f);
    ctx.gl.setMatrix_Texture(q);
    expectNear(readFloats(ctx.gl, GL_TEXTURE_MATRIX), columns, 0.0f);
    // Loading identity in between ensures that the last check cannot pass on the columns left by
    // setMatrix_ModelView.
    orv::GLTools::toGL_Matrix(GL_MODELVIEW, orv::Matrix4(true));
    expectNear(readFloats(ctx.gl, GL_MODELVIEW_MATRIX), identity, 0.0f);
    ctx.gl.toGL_Matrix(q, GL_MODELVIEW);
    expectNear(readFloats(ctx.gl, GL_MODELVIEW_MATRIX), columns, 0.0f);
}

TEST(GLState, MaterialsReachOpenGL)
{
    orvtest::GLTestContext ctx;
    ORV_NEED_GL(ctx.reason);
    orv::glMaterial(orv::Material::ruby, GL_FRONT);
    float colour[4] = {};
    ctx.gl.glGetMaterialfv(GL_FRONT, GL_DIFFUSE, colour);
    EXPECT_TRUE(orv::Color4(colour[0], colour[1], colour[2], colour[3])
                    .isSame(orv::Material::ruby.diffuse));
    ctx.gl.glGetMaterialfv(GL_FRONT, GL_SPECULAR, colour);
    EXPECT_FLOAT_EQ(colour[1], orv::Material::ruby.specular.getGreen());
    float shininess = 0;
    ctx.gl.glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_FLOAT_EQ(shininess, 76.8f);
    // Only the front was set, so reading the back shows whether the face argument was respected.
    ctx.gl.glGetMaterialfv(GL_BACK, GL_DIFFUSE, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.8f) << "the back keeps OpenGL's default";

    orvtest::LogCapture log;
    orv::GLTools::show_GL_Error(QStringLiteral("materials"));
    EXPECT_TRUE(orvtest::stopLogged(log).empty());
}

// The cache skips values it believes OpenGL holds; a call for one face or both keeps that belief
// true for every face.
TEST(GLState, CacheSkipsOnlyWhatOpenGLHolds)
{
    orvtest::GLTestContext ctx;
    ORV_NEED_GL(ctx.reason);
    const float red[4] = {1, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    // Reads the front's diffuse colour from OpenGL, not from the cache, and returns it as
    // std::array because raw arrays do not compare by value.
    auto front = [&] {
        float c[4] = {};
        ctx.gl.glGetMaterialfv(GL_FRONT, GL_DIFFUSE, c);
        return std::array<float, 4> {c[0], c[1], c[2], c[3]};
    };
    const std::array<float, 4> isRed {1, 0, 0, 1}, isGreen {0, 1, 0, 1}, isBlue {0, 0, 1, 1};

    orvtest::LogCapture log;
    orv::GLCache cache;
    cache.glMaterial(ctx.gl, GL_FRONT, GL_DIFFUSE, red);
    EXPECT_EQ(front(), isRed);
    // Changed behind the cache's back: the repeated value is skipped, OpenGL keeps blue.
    ctx.gl.glMaterialfv(GL_FRONT, GL_DIFFUSE, blue);
    cache.glMaterial(ctx.gl, GL_FRONT, GL_DIFFUSE, red);
    EXPECT_EQ(front(), isBlue);
    // The cache cannot notice calls made directly to OpenGL. After such a change it has to be
    // invalidated, or the repeated red would be skipped again.
    cache.setInvalid();
    cache.glMaterial(ctx.gl, GL_FRONT, GL_DIFFUSE, red);
    EXPECT_EQ(front(), isRed);

    // Both faces, then the front's earlier value: it must reach OpenGL again.
    cache.glMaterial(ctx.gl, GL_FRONT_AND_BACK, GL_DIFFUSE, green);
    EXPECT_EQ(front(), isGreen);
    cache.glMaterial(ctx.gl, GL_FRONT, GL_DIFFUSE, red);
    EXPECT_EQ(front(), isRed);
    // The front alone, then both faces' earlier value: it must reach OpenGL again.
    cache.glMaterial(ctx.gl, GL_FRONT_AND_BACK, GL_DIFFUSE, green);
    EXPECT_EQ(front(), isGreen);
    // The value both faces got is known to be on the front: skipped.
    cache.glMaterial(ctx.gl, GL_FRONT, GL_DIFFUSE, green);
    // After a call for the back alone, both faces are unknown again.
    cache.glMaterial(ctx.gl, GL_BACK, GL_DIFFUSE, blue);
    // Red is put on the front directly, so the next check can tell the cases apart: a skipped call
    // would leave red, a forwarded one gives green.
    ctx.gl.glMaterialfv(GL_FRONT, GL_DIFFUSE, red);
    cache.glMaterial(ctx.gl, GL_FRONT_AND_BACK, GL_DIFFUSE, green);
    EXPECT_EQ(front(), isGreen);

    // GL_LEFT is an OpenGL constant but not a material face, and GL_SHININESS is not a name this
    // call accepts. Each must be logged, with its decimal value: 0x0406 is 1030 and 0x1601 is
    // 5633.
    cache.glMaterial(ctx.gl, GL_LEFT, GL_DIFFUSE, red);
    cache.glMaterial(ctx.gl, GL_FRONT, GL_SHININESS, red);
    const std::vector<std::string> lines = log.stop(QStringLiteral("GLCache::glMaterial"));
    // The two hits are the repeated red before setInvalid and the green for the front right after
    // both faces got green. A further hit would mean that a needed call was skipped.
    EXPECT_EQ(lines,
              (std::vector<std::string> {"GLCache::glMaterial - hits", "GLCache::glMaterial - hits",
                                         "GLCache::glMaterial, face '1030' not valid",
                                         "GLCache::glMaterial, pname '5633' not valid"}));
}

TEST(GLState, ErrorsAreDrainedAndNamed)
{
    orvtest::GLTestContext ctx;
    ORV_NEED_GL(ctx.reason);
    orvtest::LogCapture log;
    // Nothing has failed yet, so this call must add no line: the expected list starts with the
    // "enable" context.
    orv::GLTools::show_GL_Error(QStringLiteral("clean"));
    // 0xFFFF is no capability, so glEnable raises GL_INVALID_ENUM. It is repeated before each
    // report because reading an error clears it.
    ctx.gl.glEnable(0xFFFF);
    orv::GLTools::show_GL_Error(QStringLiteral("enable"));
    ctx.gl.glEnable(0xFFFF);
    ctx.gl.show_GL_Error();
    ctx.gl.glEnable(0xFFFF);
    orv::GLTools::show_GL_Error();
    EXPECT_EQ(orvtest::stopLogged(log),
              (std::vector<std::string> {"openGL Error:GL_INVALID_ENUM, context:enable",
                                         "openGL Error:GL_INVALID_ENUM",
                                         "openGL Error:GL_INVALID_ENUM"}));
}

TEST(GLState, QueriesAndHeadLight)
{
    orvtest::GLTestContext ctx;
    ORV_NEED_GL(ctx.reason);
    // The requested 2.1 is a minimum: a driver may hand out a newer compatible context, so major
    // versions 2, 3 and 4 are accepted.
    EXPECT_TRUE(orv::get_opengl_version().startsWith(QLatin1Char('4'))
                || orv::get_opengl_version().startsWith(QLatin1Char('2'))
                || orv::get_opengl_version().startsWith(QLatin1Char('3')));
    EXPECT_GE(orv::GLTools::getDepthBufferBits(), 0);

    orv::HeadLight light;
    light.init(ctx.gl);
    EXPECT_TRUE(ctx.gl.glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(ctx.gl.glIsEnabled(GL_LIGHT0));
    float diffuse[4] = {};
    ctx.gl.glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    EXPECT_EQ(diffuse[0], 1.0f);
    orv::HeadLight::drawPerspective(ctx.gl, orv::Vector3(1, 2, 3));
    float position[4] = {};
    ctx.gl.glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_EQ(position[2], 3.0f);
    // The fourth component tells the kinds of light apart: 1 is a light at a point, 0 a light from
    // a direction. OpenGL returns the position in eye coordinates, so z = 3 also relies on the
    // model-view leaving it unchanged.
    EXPECT_EQ(position[3], 1.0f);
    orv::HeadLight::drawParallel(ctx.gl, orv::Vector3(0, 0, 1));
    ctx.gl.glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_EQ(position[3], 0.0f);

    orv::GLTools::glDrawDummyLine();
    orvtest::LogCapture log;
    // Reports an error still pending from the calls above, including the dummy line; an empty log
    // means there was none.
    orv::GLTools::show_GL_Error(QStringLiteral("queries"));
    EXPECT_TRUE(orvtest::stopLogged(log).empty());
}
