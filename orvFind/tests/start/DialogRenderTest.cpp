// The history editor and the first-start message as a user sees them: drawn with QWidget::grab,
// not blank, with their titles, at least their minimum sizes. Also run on a virtual display, where
// the pictures go to the build's artifacts folder.
#include "gui/history/DiaHistory.h"
#include "gui/start/DiaFirstMessage.h"

#include <orv/XBrowser.h>
#include <orv/XListView.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#ifndef ORV_RENDER_SUITE
#define ORV_RENDER_SUITE DialogRender
#endif

namespace {

// Colours in the picture, counted on a grid: a blank or single-colour window has one or two.
int colours(const QImage &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            seen.insert(image.pixel(x, y));
    return seen.size();
}

void keep(const QImage &image, const char *name)
{
#ifdef ORV_ARTIFACTS_DIR
    QDir().mkpath(QStringLiteral(ORV_ARTIFACTS_DIR));
    image.save(QStringLiteral(ORV_ARTIFACTS_DIR "/") + QString::fromLatin1(name));
#else
    (void)image;
    (void)name;
#endif
}

QImage shown(QWidget &w)
{
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(50);
    return w.grab().toImage();
}

} // namespace

TEST(ORV_RENDER_SUITE, HistoryEditor)
{
    orvFinder::DiaHistory dialog;
    dialog.setup({"*.txt", "*.cpp", "report 2026"});
    const QImage image = shown(dialog);
    keep(image, "history-editor.png");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "History Editor");
    EXPECT_GE(dialog.width(), 480);
    EXPECT_GE(dialog.list_view()->width(), 480);
    EXPECT_GT(colours(image), 8);
    dialog.close();
}

TEST(ORV_RENDER_SUITE, FirstMessage)
{
    // The program sets its version for the pages before any window.
    qputenv("ORVFINDER_VERSION", "1.00.20");
    orvFinder::DiaFirstMessage dialog;
    dialog.setup();
    EXPECT_TRUE(dialog.browser->toPlainText().contains("Version 1.00.20"));
    const QImage image = shown(dialog);
    keep(image, "first-message.png");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Hint");
    // 960 x 500 where the screen's free area holds that with the buttons, else all the area has.
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    const int buttons = dialog.height() - dialog.browser->height();
    const QSize page = QSize(960, 500).boundedTo(room - QSize(16, 40 + buttons));
    EXPECT_GE(dialog.width(), page.width());
    EXPECT_GE(dialog.height(), page.height());
    EXPECT_GE(dialog.browser->width(), page.width());
    EXPECT_GE(dialog.browser->height(), page.height());
    EXPECT_LE(dialog.width(), room.width()) << "the page fits the screen";
    EXPECT_LE(dialog.height(), room.height()) << "the page fits the screen";
    // Text, the banner and the logo: many colours.
    EXPECT_GT(colours(image), 16);
    dialog.close();
}
