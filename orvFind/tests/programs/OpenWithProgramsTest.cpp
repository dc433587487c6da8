#include "TestDir.h"

#include <orv/KernelGUI.h>
#include <orv/TestContext.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Runs a registered program with "--file" on the GUI kernel; its window is closed once shown.
int runWithFile(const QString &program, const QString &file)
{
    orv::KernelGUI &kernel = orv::KernelGUI::kernelGui();
    kernel.setCommand(program);
    kernel.setString(QStringLiteral("file"), file);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                w->close();
        }
    });
    closer.start(200);
    return orv::TestContextAdder::getTestContext(program).exec(kernel);
}

// The file name reaches the shell as a positional parameter: none of these names runs code.
TEST(OpenWithPrograms, BashNmRunsNoCodeFromTheFileName)
{
    const QString library = QStringLiteral("/usr/lib/x86_64-linux-gnu/libz.so.1");
    if (!QFile::exists(library))
        GTEST_SKIP() << "no shared library to list";
    orvtest::TestDir dir;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    struct Case
    {
        QString name;
        int code;
    };
    const Case cases[] = {
        // A listing came back and was shown: the window ran its loop and was closed.
        {QStringLiteral("x\"; touch pwned; \".so"), 0},
        {QStringLiteral("z`touch pwned`.so"), 0},
        // The key's single quotes read as double quotes: another name, which nm cannot open.
        {QStringLiteral("y'; touch pwned; '.so"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = dir.file(c.name);
        ASSERT_TRUE(QFile::copy(library, path));
        EXPECT_EQ(runWithFile(QStringLiteral("ow.bash.nm"), path), c.code);
        EXPECT_FALSE(QFile::exists(dir.file("pwned")));
    }
    QDir::setCurrent(before);
}

TEST(OpenWithPrograms, FailedRunEndsWithOne)
{
    orvtest::TestDir dir;
    const QString text = dir.createFile("plain.txt", "no symbols here\n");
    EXPECT_EQ(runWithFile(QStringLiteral("ow.nm"), text), 1);
}

} // namespace
