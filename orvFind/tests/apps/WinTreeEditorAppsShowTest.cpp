// The applications editor as a user sees it, opened the way the main window opens it: drawn, not
// one flat colour, with the title and the buttons a user reads, and room for its content.
#include "AppsEditorSupport.h"
#include "ImageColours.h"

#include <orv/XButton.h>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QStringList buttonTexts(const QWidget &w)
{
    QStringList texts;
    for (const orv::XButton *b : w.findChildren<orv::XButton *>())
        if (b->isVisible() && !b->text().isEmpty())
            texts << b->text();
    return texts;
}

} // namespace

TEST(AppsEditorShow, OpensDrawnWithTitleButtonsAndRoom)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("apps.xml", appstest::appsFile);
    winFinderConfig.openWithConfig = path;
    QPointer<orvFinder::WinTreeEditorApps> win = orvFinder::WinTreeEditorApps::open_editor();
    ASSERT_TRUE(win);
    EXPECT_EQ(orvFinder::WinTreeEditorApps::open_editor(), win.data()) << "one editor at a time";
    ASSERT_TRUE(orvtest::waitFor([&] { return win->isVisible(); }, 5000));
    orvtest::spin(100);

    EXPECT_EQ(win->windowTitle(), "Edit Apps " + path);
    // The screen may be smaller than the bounds asked for; the content needs no more.
    const QSize least = win->minimumSizeHint();
    EXPECT_LE(least.width(), 800) << "the content fits the window it opens in";
    EXPECT_LE(least.height(), 500);
    EXPECT_GE(win->width(), least.width());
    EXPECT_GE(win->height(), least.height());
    EXPECT_GE(least.width(), 300) << "tree, side buttons and panel side by side";

    const QStringList texts = buttonTexts(*win);
    for (const char *text : {"&Confirm", "OK", "Save", "Save as", "Load from", "Cancel"})
        EXPECT_TRUE(texts.contains(text)) << text;
    const QImage picture = win->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), win->size() * picture.devicePixelRatio());
    EXPECT_GE(orvtest::colours(picture), 3) << "not blank";

    const QString artifacts = QStringLiteral(ORV_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    EXPECT_TRUE(picture.save(artifacts + "/apps-editor-" + qgetenv("QT_QPA_PLATFORM") + ".png"));

    win->on_Cancel();
    EXPECT_TRUE(orvtest::waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return win.isNull();
        },
        5000))
        << "unchanged: no question";
    EXPECT_FALSE(orvFinder::WinTreeEditorApps::is_open());
}
