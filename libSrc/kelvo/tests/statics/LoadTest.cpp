/*
 * Checks what the library offers as soon as it is loaded, and then how a style sheet reaches a
 * panel. The first test needs a process without an application object: it opens the built-in
 * resources and reads the static defaults of the library's classes. The second creates the one
 * QApplication and keeps it until the process ends. The order of the two tests therefore matters,
 * and a test that needs the process without an application has to come before the second.
 */
#include <orv/KelvoVersion.h>
#include <orv/KernelGUI.h>
#include <orv/KernelGUIConfig.h>
#include <orv/LWComponent.h>
#include <orv/OrvaneEngine.h>
#include <orv/Preview.h>
#include <orv/XBasicTouchEventFilter.h>
#include <orv/XPanel.h>
#include <orv/XSearchMachines.h>
#include <orv/XTools.h>

#include "QtPrinters.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using orv::XTools;

TEST(LoadTime, ObjectsAndResourcesAreThereBeforeAnyApplicationObject)
{
    // Stops the test if an application already exists, since the checks below would then no longer
    // show the state at load time.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const char *resources[] = {
        ":/res/style/qdarkstyle/qdarkstyle.qss",
        ":/res/style/qdarkstyle/rc/arrow_down.png",
        ":/res/search/search_machines.txt",
        ":/res/fonts/source-code-pro/SourceCodePro-ExtraLight.ttf",
        ":/res/fonts/source-code-pro/SourceCodePro-Light.ttf",
        ":/res/fonts/source-code-pro/SourceCodePro-Regular.ttf",
        ":/res/fonts/source-code-pro/SourceCodePro-Semibold.ttf",
        ":/res/fonts/source-code-pro/SourceCodePro-Bold.ttf",
        ":/res/fonts/source-code-pro/SourceCodePro-Black.ttf",
    };
    for (const char *name : resources) {
        SCOPED_TRACE(name);
        QFile f(QString::fromLatin1(name));
        // A resource that cannot be opened ends the whole test, so the names after it are not
        // tried; an empty one is only reported and the loop goes on.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_GT(f.size(), 0);
    }
    // The pictures and pages the framework's windows name.
    const char *named[] = {
        ":/res/html/index.html",
        ":/res/html/about.html",
        ":/res/html/css/base.css",
        ":/res/html/css/baseDark.css",
        ":/res/icons/oe_64x64.png",
        ":/res/icons/L_64x64.png",
        ":/res/icons/ok-apply.png",
        ":/res/icons/dialog-cancel.png",
        ":/res/icons/arrow-up.png",
        ":/res/icons/arrow-down.png",
        ":/res/icons/list-add.png",
        ":/res/icons/list-remove.png",
        ":/res/icons/clipboard.png",
        ":/res/icons/font-tt16.png",
        ":/res/icons/default.png",
        ":/res/icons/dark/default.png",
        ":/res/icons/plus1.svg",
        ":/res/icons/minus1.svg",
        ":/res/icons/dark/plus1.svg",
        ":/res/icons/dark/minus1.svg",
        ":/res/icons/default/default.svg",
        ":/res/icons/default/plus1.svg",
        ":/res/icons/default/minus1.svg",
        ":/res/icons/default/dark/default.svg",
        ":/res/icons/default/dark/plus1.svg",
        ":/res/icons/default/dark/minus1.svg",
        ":/res/icons/help_button.svg",
        ":/res/icons/apply-ok.svg",
        ":/res/icons/apply-cancel.svg",
        ":/res/icons/orv/orv-white-black.svg",
        ":/res/icons/svg/file.svg",
        ":/res/icons/svg/folder.svg",
        ":/res/icons/svg/thumb.svg",
        ":/res/icons/svg/dark/file.svg",
        ":/res/icons/svg/dark/folder.svg",
        ":/res/icons/svg/dark/thumb.svg",
        ":/res/pictures/color-palette-20x10.png",
    };
    for (const char *name : named) {
        SCOPED_TRACE(name);
        const QString path = QString::fromLatin1(name);
        EXPECT_TRUE(QFile::exists(path));
        // PNG files are also decoded, so one that is present but damaged is caught. For the SVG,
        // HTML and CSS files only their existence is checked.
        if (path.endsWith(QStringLiteral(".png"))) {
            EXPECT_FALSE(QImage(path).isNull());
        }
    }
    // From here on the static defaults are read. A test placed earlier that changed one of them
    // would make these checks fail, because they are shared by the whole process.
    EXPECT_FALSE(orv::KernelGUI::isOrvStyleDark());
    EXPECT_FALSE(XTools::isDebug());
    EXPECT_EQ(XTools::lang, QStringLiteral("en"));
    EXPECT_TRUE(XTools::get_lang_path().isEmpty());
    EXPECT_EQ(orv::OrvaneEngine::strConfigName, QStringLiteral("Riziz"));
    EXPECT_EQ(orv::XSearchMachines::resource_file(),
              QStringLiteral(":/res/search/search_machines.txt"));
    EXPECT_TRUE(orv::XBasicTouchEventFilter::atomicEnableFilter);
    EXPECT_FALSE(orv::XBasicTouchEventFilter::atomicDebugFlag);
    EXPECT_FALSE(orv::XPanel::atomicFlagDrawDebugRect);
    EXPECT_EQ(orv::XPanel::colFrameDebug, QColor(Qt::black));
    EXPECT_EQ(orv::XPanel::colFlickerDebug, QColor(Qt::red));
    EXPECT_FALSE(orv::LW::Component::isDebug());
    EXPECT_EQ(orv::Preview::open_counter(), 0);
    EXPECT_TRUE(orv::KernelGUIConfig::mainMethod.isEmpty());
    EXPECT_TRUE(
        orv::KelvoVersion::all().startsWith(QStringLiteral("lib:Kelvo 1.12.02 - build at ")));
}

TEST(LoadTime, APanelUnderTheDarkStyleHasTheSheetsBackground)
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives. As the object
    // is never freed, these must be static too; locals would be gone when the test returns.
    static int argc = 1;
    static char name[] = "statics";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv); // one for the process, never freed
    // Each call builds a new panel, so nothing is carried over from the earlier sheet. The pixel
    // at 40,30 is the centre of the 80x60 panel, away from a frame at the edges.
    auto background = [] {
        orv::XPanel panel(true);
        panel.resize(80, 60);
        return panel.grab().toImage().pixelColor(40, 30);
    };
    const QColor light = background();
    app->setStyleSheet(XTools::setDarkStyle(nullptr));
    const QColor dark = background();
    // The application outlives this test, so the sheet is taken off again before the checks.
    app->setStyleSheet(QString());
    EXPECT_EQ(dark, QColor("#19232D")) << "the sheet's window colour";
    // Without this, a panel that had the dark colour even before the sheet was set would pass.
    EXPECT_NE(light, dark);
}
