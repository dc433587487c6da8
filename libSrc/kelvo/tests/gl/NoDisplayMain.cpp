// main() of the GL tests that need no OpenGL: one QApplication on the offscreen platform with no
// display to reach, so that no OpenGL context can exist (also on a desktop with X running).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
