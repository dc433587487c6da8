// The configuration dialog and the language editor drawn: offscreen, and on a virtual display
// where the pictures also go to the artifacts folder.
#include "EventLoopWait.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/config/DiaWinFinderConfig.h"
#include "gui/lang/WinLang.h"

#include <orv/XNode.h>
#include <orv/XTabWidget.h>
#include <orv/XTools.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

// The virtual-display build names its cases apart from the offscreen ones.
#ifndef DIALOGS_GRAB_SUITE
#define DIALOGS_GRAB_SUITE DialogsGrab
#endif

namespace {

// Enough colours for text on a background, not one flat area.
int colours(const QPixmap &pixmap)
{
    // Samples every third pixel in both directions and counts the distinct values: a 600 by 400
    // picture gives 200 by 134 samples. One flat area counts as 1, a null pixmap as 0.
    const QImage image = pixmap.toImage();
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            seen.insert(image.pixel(x, y));
    }
    return seen.size();
}

// Writes the picture only where ORV_ARTIFACTS_DIR is defined; elsewhere it does nothing, so
// callers need no condition of their own.
void keep(const QPixmap &pixmap, const QString &name)
{
#ifdef ORV_ARTIFACTS_DIR
    QDir().mkpath(QStringLiteral(ORV_ARTIFACTS_DIR));
    EXPECT_TRUE(pixmap.save(QStringLiteral(ORV_ARTIFACTS_DIR "/") + name));
#else
    Q_UNUSED(pixmap);
    Q_UNUSED(name);
#endif
}

void expectFits(const QWidget &widget)
{
    // A widget without a layout has an invalid hint of -1 by -1, which the lower bounds catch; the
    // upper ones catch contents that force the window too large.
    const QSize minimum = widget.minimumSizeHint();
    EXPECT_GT(minimum.width(), 100);
    EXPECT_GT(minimum.height(), 100);
    EXPECT_LE(minimum.width(), 1600) << "fits the screen";
    EXPECT_LE(minimum.height(), 1000) << "fits the screen";
}

} // namespace

TEST(DIALOGS_GRAB_SUITE, ConfigurationDialogShowsItsPages)
{
    orvFinder::DiaOrvFinderConfig dialog(nullptr);
    dialog.setup(WinFinderConfig());
    dialog.setBounds(50, 50, 600, 400);
    dialog.show();
    // Lets the pending show and layout events run before sizes are read and pictures taken.
    orvtest::spin(100);
    EXPECT_EQ(dialog.windowTitle(), orv::xt(QStringLiteral("Orv Vireve -  Configuraton")));
    // Must hold before the tabs are read by the fixed indexes 0 and 3.
    ASSERT_EQ(dialog.tabs()->count(), 4);
    EXPECT_EQ(dialog.tabs()->tabText(0), orv::xt(QStringLiteral("General")));
    EXPECT_EQ(dialog.tabs()->tabText(3), orv::xt(QStringLiteral("Cache")));
    expectFits(dialog);
    for (int i = 0; i < dialog.tabs()->count(); ++i) {
        SCOPED_TRACE(i);
        dialog.tabs()->setCurrentIndex(i);
        orvtest::spin(20);
        const QPixmap shot = dialog.grab();
        ASSERT_FALSE(shot.isNull());
        // At least, not exactly, 600: a larger minimum size may widen the dialog beyond what
        // setBounds() asked for.
        EXPECT_GE(shot.width(), 600);
        EXPECT_GT(colours(shot), 4) << "not blank";
        keep(shot, QStringLiteral("config-dialog-%1.png").arg(i));
    }
    dialog.reject();
}

TEST(DIALOGS_GRAB_SUITE, LanguageEditorShowsItsMessages)
{
    // The second message has no "ru" entry, so the editor also meets an incomplete row.
    std::unique_ptr<orv::XNode> table(orv::XNode::parseString(
        QStringLiteral("<GUI><Message><en>Cancel</en><de>Abbruch</de><ru>Otmena</ru></Message>"
                       "<Message><en>Language</en><de>Sprache</de></Message></GUI>")));
    ASSERT_TRUE(table);
    // Both are process-wide, and nGUI is a plain pointer to a table that this test owns. They are
    // put back at the end, before the table is freed, or later tests would read freed memory.
    orv::XNode *saved = orv::XTools::nGUI;
    const QString lang = orv::XTools::lang;
    orv::XTools::nGUI = table.get();
    orv::XTools::lang = QStringLiteral("de");
    {
        // The inner block destroys the window while the table it was given still exists.
        orvFinder::WinLang win;
        win.set_lang_root(table.get());
        win.setBounds(50, 50, 800, 500);
        win.show();
        orvtest::spin(100);
        EXPECT_EQ(win.windowTitle(), QStringLiteral("Orvane Vireve - Language Editor"));
        expectFits(win);
        const QPixmap shot = win.grab();
        ASSERT_FALSE(shot.isNull());
        // As wide as asked, less its frame: an 800 pixel screen holds the frame too.
        EXPECT_GE(shot.width(), 800 - (win.frameGeometry().width() - win.width()));
        EXPECT_GT(colours(shot), 4) << "not blank";
        keep(shot, QStringLiteral("language-editor.png"));
        // The window lives on the stack, so a close that deleted it would free memory that was
        // never allocated with new.
        win.setAttribute(Qt::WA_DeleteOnClose, false);
    }
    orv::XTools::nGUI = saved;
    orv::XTools::lang = lang;
}
