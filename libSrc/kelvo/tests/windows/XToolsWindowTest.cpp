/*
 * Checks the widget helpers: fonts, background colours and timed flashes, screen placement, hot
 * keys, button styles, widget descriptions and the environment dialog. Most tests call a helper on
 * a bare widget and read the result back from the widget's font, style sheet or geometry. Where a
 * style sheet alone would not prove that a colour shows, the widget is painted into an image and a
 * pixel is read. Flashes end by timer, so those checks run the event loop until the old look
 * returns. The log is read last in a test, because that stops the recorder.
 */
#include "WindowsFixture.h"

#include "QtPrinters.h"

#include <orv/XAction.h>
#include <orv/XButton.h>
#include <orv/XComboBox.h>
#include <orv/XDialog.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XListBox.h>
#include <orv/XMainPanel.h>
#include <orv/XMainWindow.h>
#include <orv/XPanel.h>
#include <orv/XPanelOldSplit.h>
#include <orv/XSplitter.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orv::XTools;
using orvtest::WindowsTest;

using XToolsWindowTest = WindowsTest;

TEST_F(XToolsWindowTest, Fonts)
{
    // Qt keeps a font's size either in pixels or in points, and the unit not in use reads -1. The
    // helper has to set the size in the unit the widget already uses, so there is one widget for
    // each.
    QWidget pixels;
    QFont pixelFont = pixels.font();
    pixelFont.setPixelSize(14);
    pixelFont.setItalic(true);
    pixels.setFont(pixelFont);
    XTools::setFontSize(&pixels, 12, false);
    EXPECT_EQ(pixels.font().pixelSize(), 12);
    // The italic set above is gone: setting the size also resets the slant.
    EXPECT_FALSE(pixels.font().italic());

    QWidget points;
    QFont pointFont = points.font();
    pointFont.setPointSize(10);
    points.setFont(pointFont);
    XTools::setFontSize(&points, 12, false);
    EXPECT_EQ(points.font().pointSize(), 12);
    // 99 is the fallback and is not needed here, as the font has a size.
    EXPECT_EQ(XTools::fontSize(&points, 99), 12);

    // A pixel-sized font keeps its size with setFontWeight, loses it with addFontWeight.
    pixels.setFont(pixelFont);
    XTools::setFontWeight(&pixels, 75, false);
    EXPECT_EQ(pixels.font().pixelSize(), 14);
    EXPECT_EQ(XTools::fontWeight(&pixels), 75);
    // The weight is added to the present one: 75 + 10 = 85.
    XTools::addFontWeight(&pixels, 10, false);
    EXPECT_EQ(pixels.font().pixelSize(), -1);
    EXPECT_EQ(XTools::fontWeight(&pixels), 85);
    // 85 + 100 would be 185; the result stops at 99.
    XTools::addFontWeight(&pixels, 100, false);
    EXPECT_EQ(XTools::fontWeight(&pixels), 99);
    // The false is not the slant: the font is italic after the call.
    XTools::setFontItalic(&pixels, false);
    EXPECT_TRUE(pixels.font().italic());

    // Recursive through panels only.
    orv::XPanel panel(true);
    // One label directly in the panel and one in a panel inside it, to tell one level from the
    // whole depth.
    orv::XLabel *direct = panel.createLabel(QStringLiteral("a"), false);
    orv::XLabel *nested =
        panel.createPanelHorizontal(false)->createLabel(QStringLiteral("b"), false);
    // Fonts of their own, so Qt's inheritance from the panel does not reach them.
    direct->setFont(QFont(direct->font().family(), 9, 50));
    nested->setFont(QFont(nested->font().family(), 9, 50));
    // With false only the panel itself turns bold; with true, below, both labels follow.
    XTools::setFontWeightBold(&panel, false);
    EXPECT_EQ(panel.font().weight(), 75);
    EXPECT_EQ(direct->font().weight(), 50);
    XTools::setFontWeightBold(&panel, true);
    EXPECT_EQ(direct->font().weight(), 75);
    EXPECT_EQ(nested->font().weight(), 75);

    QFont seventy;
    seventy.setPixelSize(70);
    // A step of 2 takes 20 pixels to 22 and 9 points to 11, but a font of 70 pixels stays as it
    // is.
    EXPECT_EQ(XTools::get_font_resized(seventy, 2).pixelSize(), 70);
    QFont twenty;
    twenty.setPixelSize(20);
    EXPECT_EQ(XTools::get_font_resized(twenty, 2).pixelSize(), 22);
    QFont nine;
    nine.setPointSize(9);
    EXPECT_EQ(XTools::get_font_resized(nine, 2).pointSize(), 11);

    const QFont mono = XTools::getMonoFont(13);
    EXPECT_EQ(mono.pixelSize(), 13);
    EXPECT_TRUE(XTools::isMonoFont(mono));

    // An empty list still gives a width of 10.
    EXPECT_EQ(XTools::getLongestXLabel({}), 10u);
    const orv::XLabel probe(QStringLiteral("a much longer label text"));
    // Compared as a lower bound: the longest text must fit, and the helper may add room.
    EXPECT_GE(XTools::getLongestXLabel({QStringLiteral("x"), probe.text()}),
              unsigned(probe.fontMetrics().horizontalAdvance(probe.text())));
}

TEST_F(XToolsWindowTest, ColoursAndFlashes)
{
    QTreeView tree;
    QTextEdit text;
    QListView list;
    orv::XSplitter splitter;
    QScrollArea scroll;
    // These classes all derive from QFrame, and that is the name reported for them, not their own.
    // setBackgroundColor() below uses the name as the selector of its style sheet.
    for (QWidget *w : std::initializer_list<QWidget *> {&tree, &text, &list, &splitter, &scroll})
        EXPECT_EQ(XTools::get_first_QType_from_XType(w), "QFrame");
    QWidget plain;
    EXPECT_EQ(XTools::get_first_QType_from_XType(&plain), "QWidget");
    QLineEdit line;
    EXPECT_EQ(XTools::get_first_QType_from_XType(&line), "QLineEdit");
    XTools::setBackgroundColor(&tree, QColor(Qt::red));
    EXPECT_EQ(tree.styleSheet(), ".QFrame{background-color:#ff0000;}");

    // The first colour is set at once; the second replaces it after 20 ms.
    XTools::flash_widget(&line, Qt::red, Qt::transparent, 20);
    EXPECT_EQ(line.styleSheet(), ".QLineEdit{background-color:#ff0000;}");
    EXPECT_TRUE(orvtest::processUntil(
        [&] { return line.styleSheet() == ".QLineEdit{background-color:transparent;}"; }));

    // A widget gone before its restore is left alone.
    auto *doomed = new QLineEdit;
    XTools::flash_widget(doomed, Qt::red, Qt::white, 20);
    delete doomed;
    // Waits past the 20 ms, so the restore falls due while the widget no longer exists.
    orvtest::processFor(50);

    QComboBox fixed;
    // A box that is not editable and a null box are both turned down with a log line; the end of
    // the test compares these in the order of the calls.
    XTools::flash_combobox_editable(&fixed, 20);
    XTools::flash_combobox_editable(nullptr, 20);
    // An editable box flashes where its text is, also when it has a colour of its own, and its
    // own look comes back; so does the framework's box.
    QComboBox editable;
    editable.setEditable(true);
    const QString own = QStringLiteral("QComboBox { background-color: #fcfbed; }");
    editable.setStyleSheet(own);
    orv::XComboBox framework;
    framework.setEditable(true);
    // The cast gives both pointers one type, which the braced list needs.
    for (QComboBox *box : {&editable, static_cast<QComboBox *>(&framework)}) {
        SCOPED_TRACE(box->metaObject()->className());
        box->resize(200, 28);
        // Paints the box into an image and reads a point in its text field, 6 pixels in from the
        // right edge at half height, where the short or empty text does not reach.
        auto pixel = [box] {
            const QImage image = box->grab().toImage(); // lays the box out first
            const QRect text = box->lineEdit()->geometry();
            return image.pixelColor(text.right() - 6, text.center().y());
        };
        // The look and the sheet are both taken before the flash. Comparing both afterwards shows
        // that the colour returned and that no style text was left behind.
        const QColor before = pixel();
        const QString sheet = box->styleSheet();
        XTools::flash_combobox_editable(box, 30);
        EXPECT_EQ(pixel(), QColor(Qt::red));
        EXPECT_TRUE(orvtest::processUntil([&] { return pixel() == before; }));
        EXPECT_EQ(box->styleSheet(), sheet);
    }
    // The box is 200 by 28, so this point lies in its text field; the colour is the #fcfbed from
    // its own sheet.
    EXPECT_EQ(editable.grab().toImage().pixelColor(150, 14), QColor(0xfc, 0xfb, 0xed));
    XTools::setBackgroundColor(nullptr, QColor(Qt::red));
    XTools::flash_widget(nullptr, Qt::red, Qt::white, 1);
    // Gray is the answer when there is no widget to ask.
    EXPECT_EQ(XTools::backgroundColor(nullptr), QColor(Qt::gray));

    // Framework widgets show their colours too, though Qt's class selector wants the exact class.
    orv::XPanel panel(true);
    panel.resize(40, 30);
    panel.setBackground(Qt::red);
    // The middle of the 40 by 30 panel.
    EXPECT_EQ(panel.grab().toImage().pixelColor(20, 15), QColor(Qt::red));
    orv::XLineEdit edit;
    edit.resize(80, 24);
    edit.flash_error_input(30);
    EXPECT_EQ(edit.grab().toImage().pixelColor(40, 12), QColor(Qt::red));
    EXPECT_TRUE(orvtest::processUntil(
        [&] { return edit.grab().toImage().pixelColor(40, 12) == QColor(Qt::white); }));

    // Read once for the three checks that follow, since reading ends the recording.
    const std::vector<std::string> lines = logged();
    EXPECT_EQ(orvtest::withPrefix(lines, "XTools::flash_combobox_editable"),
              (std::vector<std::string> {"XTools::flash_combobox_editable, !comboBox->isEditable()",
                                         "XTools::flash_combobox_editable, comboBox == nullptr"}));
    EXPECT_EQ(orvtest::withPrefix(lines, "XTools::setBackgroundColor, widget == nullptr").size(),
              1u);
    EXPECT_EQ(orvtest::withPrefix(lines, "XTools::flash_widget, widget == nullptr").size(), 1u);
}

TEST_F(XToolsWindowTest, ScreenLimitsAndCentring)
{
    const QRect screen = XTools::screenRect();
    EXPECT_EQ(XTools::adapt_to_screen_limits(QRect(10, 10, 100, 100)), QRect(10, 10, 100, 100));
    // 750 + 100 passes 800, so the rectangle goes to the screen's corner with its size kept. It is
    // not merely moved in as far as needed, unlike the bounds of a window.
    EXPECT_EQ(XTools::adapt_to_screen_limits(QRect(750, 550, 100, 100)),
              QRect(screen.topLeft(), QSize(100, 100)));
    // 900 is wider than the screen, so the whole screen is returned, height included.
    EXPECT_EQ(XTools::adapt_to_screen_limits(QRect(0, 0, 900, 100)), screen);
    // With a window manager's frame around the inside, the frame too stays on the screen.
    const QMargins frame(5, 24, 5, 5);
    EXPECT_EQ(XTools::adapt_to_screen_limits(QRect(10, 10, 100, 100), frame),
              QRect(10, 10, 100, 100));
    // The frame adds 10 to the width and 29 to the height. 700 + 90 + 10 = 800 just fits, but 480
    // + 100 + 29 = 609 passes 600.
    EXPECT_EQ(XTools::adapt_to_screen_limits(QRect(700, 480, 90, 100), frame),
              QRect(screen.topLeft(), QSize(90, 100)))
        << "the inside fits, the frame's bottom would not";
    // 800 + 10 is too wide, so the inside gets the screen less the frame, 790 by 571.
    EXPECT_EQ(XTools::adapt_to_screen_limits(QRect(0, 0, 800, 100), frame),
              QRect(screen.topLeft(), screen.size() - QSize(10, 29)));

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The halves are whole numbers: 101 / 2 is 50 and 51 / 2 is 25. For an area of 800 by 600 at
    // the origin, Qt's centre is 399,299 and the corner becomes 349,274.
    const QPoint expected(area.center().x() - 101 / 2, area.center().y() - 51 / 2);
    QWidget plain;
    plain.resize(101, 51);
    XTools::centerOnScreen(&plain);
    EXPECT_EQ(plain.pos(), expected);
    orv::XMainWindow window;
    // With a size given, the window is resized as well as centred.
    XTools::centerOnScreen(&window, QSize(101, 51));
    EXPECT_EQ(window.getBounds(), QRect(expected, QSize(101, 51)));

    // The widget was never shown, so it has no place on the screen: the rectangle is empty and the
    // cursor cannot be inside.
    EXPECT_EQ(XTools::rect_widget_global(&plain), QRect()) << "hidden";
    EXPECT_FALSE(XTools::is_cursor_inside_widget(&plain));
    XTools::setFrameless(&plain);
    EXPECT_TRUE(plain.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(XToolsWindowTest, HotKeysAndButtonStyles)
{
    QWidget widget;
    int first = 0;
    int second = 0;
    orv::XAction *a = XTools::addHotKey(&widget, Qt::CTRL | Qt::Key_R, [&] { ++first; });
    // The same key on the same widget: the new action takes the place of the old one, so the key
    // stays unambiguous.
    orv::XAction *b = XTools::addHotKey(&widget, Qt::CTRL | Qt::Key_R, [&] { ++second; });
    EXPECT_EQ(widget.actions(), QList<QAction *> {b});
    // The first action has left the widget's list but can still be read at this point.
    EXPECT_EQ(a->objectName(), "orv.hotkey");
    EXPECT_EQ(b->objectName(), "orv.hotkey");
    b->trigger();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);

    orv::XButton button;
    // Red is for hovering, green for hovering while checked, blue for pressed in either check
    // state, and black for checked.
    XTools::setXButton_Style(&button, Qt::red, Qt::green, Qt::blue, Qt::black);
    EXPECT_EQ(button.styleSheet(),
              "QPushButton {}:hover:!pressed{background-color:#ff0000}"
              ":hover:checked{background-color:#00ff00}:pressed { background-color:#0000ff}"
              ":pressed:checked { background-color:#0000ff}:checked {background-color:#000000}");

    orv::XPanel panel(true);
    orv::XButton *top = panel.createButton(QStringLiteral("top"), QString());
    orv::XButton *inner =
        panel.createPanelHorizontal(false)->createButton(QStringLiteral("in"), QString());
    // With false only the panel's direct buttons are styled; the call with true below reaches the
    // button in the inner panel too.
    XTools::setXButtonsStyle(&panel, false, Qt::black, Qt::black, Qt::black, Qt::black);
    EXPECT_TRUE(top->styleSheet().contains(":hover:!pressed{background-color:#00ff00}"));
    EXPECT_TRUE(top->styleSheet().contains(":hover:checked{background-color:#fd6a02}"));
    EXPECT_TRUE(inner->styleSheet().isEmpty());
    XTools::setXButtonsStyle(&panel, true, Qt::black, Qt::black, Qt::black, Qt::black);
    EXPECT_EQ(inner->styleSheet(), top->styleSheet());

    const std::vector<std::string> lines = logged("XTools::addHotKey");
    EXPECT_EQ(lines,
              std::vector<std::string> {
                  "XTools::addHotKey, old action 'orv.hotkey' bound to hotkey 'Ctrl+R' "
                  "removed"});
}

TEST_F(XToolsWindowTest, WidgetKindsAndTexts)
{
    orv::XPanel panel(true);
    orv::XMainPanel content(true);
    orv::XPanelOldSplit split;
    orv::XSplitter splitter;
    // The splitter takes ownership of the widgets it is given.
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    orv::XButton button(QStringLiteral("Go"));
    button.setObjectName(QStringLiteral("go"));
    orv::XLabel label;
    QWidget plain;
    EXPECT_TRUE(XTools::isPanel(&panel));
    // A main panel counts as a panel too, but a plain panel is not a content panel.
    EXPECT_TRUE(XTools::isPanel(&content));
    EXPECT_TRUE(XTools::isContentPanel(&content));
    EXPECT_FALSE(XTools::isContentPanel(&panel));
    EXPECT_TRUE(XTools::isPanelSplit(&split));
    EXPECT_TRUE(XTools::isSplitter(&splitter));
    EXPECT_FALSE(XTools::isSplitter(&plain));

    // Null is described instead of refused. Known kinds give their own details, such as the number
    // of children or widgets, or the object name and text of a button; a bare QWidget is just
    // "widget".
    EXPECT_EQ(XTools::widgetInfo(nullptr), "widget==nullptr");
    EXPECT_EQ(XTools::widgetInfo(&panel), "XPanel, children:0");
    EXPECT_EQ(XTools::widgetInfo(&content), "XMainPanel");
    EXPECT_EQ(XTools::widgetInfo(&split), "XPanelSplit");
    EXPECT_EQ(XTools::widgetInfo(&splitter), "XSplitter, 2 widgets");
    EXPECT_EQ(XTools::widgetInfo(&button), "XButton@go, 'Go'");
    EXPECT_EQ(XTools::widgetInfo(&label), label.toString());
    EXPECT_EQ(XTools::widgetInfo(&plain), "widget");
    EXPECT_EQ(content.objectName(), "XMainPanel");
    EXPECT_EQ(content.type_as_string(), "XPanel");
    orv::XComboBox combo;
    // A new combo box is not editable and so has no line edit to return.
    EXPECT_EQ(combo.getXLineEdit(), nullptr);
}

TEST_F(XToolsWindowTest, MainWindowsAndTheEnvironmentDialog)
{
    orv::XMainWindow shown;
    orv::XMainWindow hidden;
    orv::XDialog dialog;
    shown.show();
    dialog.show();
    // With both flags true only the shown window is listed; with both false the hidden one is
    // listed too.
    EXPECT_EQ(XTools::getAbstractWindows(true, true), std::vector<orv::AbstractWindow *> {&shown});
    EXPECT_EQ(XTools::getAbstractWindows(false, false).size(), 2u) << "dialogs are no part";
    XTools::closeAllAbstractWindows(true, false);
    EXPECT_FALSE(shown.isVisible());

    // Runs modally; the environment is listed sorted, the bounds go to the program node.
    qputenv("ORV_WINDOWS_TEST_VARIABLE", "1");
    std::vector<std::string> listed;
    // Has to be set up before showEnv(), which blocks until the dialog closes. The timer fires in
    // the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // showEnv() hands out no pointer to its dialog, so it is looked up among the top-level
        // widgets.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *env = qobject_cast<orv::XDialog *>(w);
            if (!env || !env->isVisible())
                continue;
            // The dialog shown above can pass the filter as well, so the list may be null; the
            // loop checks for that.
            auto *list = env->findChild<orv::XListBox *>();
            for (int i = 0; list && i < list->count(); ++i)
                listed.push_back(list->item(i)->text().toStdString());
            // The click ends the modal run and lets showEnv() return.
            for (orv::XButton *b : env->findChildren<orv::XButton *>()) {
                if (b->text() == "&Close Window")
                    b->click();
            }
        }
    });
    XTools::showEnv(nullptr, QStringLiteral("Env"), QString());
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    // The variable was set before the dialog opened, so it must be listed as name=value.
    EXPECT_NE(std::find(listed.begin(), listed.end(), "ORV_WINDOWS_TEST_VARIABLE=1"), listed.end());
    orv::XNode *node = app->query(QStringLiteral("WinShowEnvironment"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getString(QStringLiteral("bounds"), QString()), "50,50,600,400");

    // Without a program node nothing opens.
    orvtest::testKernel().setNodeApp(nullptr);
    // No timer is waiting to close a dialog this time, so the test would hang here if one opened.
    XTools::showEnv(nullptr, QStringLiteral("Env"), QString());
}
