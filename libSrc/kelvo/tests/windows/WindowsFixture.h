#pragma once

#include "GuiTestSupport.h"
#include "KernelFixture.h"
#include "LogRecorder.h"

#include <orv/FileTools.h>
#include <orv/KelvoTesting.h>
#include <orv/OrvaneEngine.h>
#include <orv/XNode.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvtest {

// The texts of lines that begin with prefix, in order.
inline std::vector<std::string> withPrefix(const std::vector<std::string> &lines,
                                           const char *prefix)
{
    std::vector<std::string> out;
    for (const std::string &l : lines) {
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l);
    }
    return out;
}

// An image file and a file of that suffix that holds no image, in dir: (image, garbage).
inline std::pair<QString, QString> writeIconFiles(const QTemporaryDir &dir)
{
    const QString png = dir.filePath(QStringLiteral("icon.png"));
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    image.save(png);
    const QString garbage = dir.filePath(QStringLiteral("garbage.png"));
    QFile f(garbage);
    if (f.open(QIODevice::WriteOnly))
        f.write("no image");
    return {png, garbage};
}

// A default configuration tree whose program node is the kernel's for the test; the logger
// records from the start.
class WindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString name = orv::application_name();
        tree.reset(orv::KelvoTesting::createDefaultConfig(QStringLiteral("/tmp/") + name));
        app = tree->query(name);
        ASSERT_NE(app, nullptr);
        testKernel().setNodeApp(app);
    }
    void TearDown() override { testKernel().setNodeApp(nullptr); }

    // Ends the logger: the texts that reached it under the prefix.
    std::vector<std::string> logged(const QString &prefix = QString()) { return log.stop(prefix); }

    LogCapture log;
    std::unique_ptr<orv::OrvaneEngine> tree;
    orv::XNode *app = nullptr;
};

} // namespace orvtest
