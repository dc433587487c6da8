// The editor's panels (values in and out, trimming, the icon picker, greying out) and the marks
// the tree's delegate paints under a drag.
#include "AppsEditorSupport.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include "gui/apps/PanelMenu.h"
#include "gui/apps/PanelOpenWith.h"
#include "gui/apps/Tree_DelegateApps.h"

#include <orv/DialogProviders.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XLineEdit.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

#include <memory>

using namespace orvFinder;

namespace {

// Gives back an empty path when the image could not be written, so a caller sees a failed save as
// a missing file name.
QString pngFile(const orvtest::TestDir &dir, const QString &name, QColor colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = dir.file(name);
    return image.save(path, "PNG") ? path : QString();
}

// Tells pictures apart by identity, not by pixels: a QPixmap's cache key changes with its
// contents, so an equal key means the button still shows the very same picture. 0 stands for a
// button without an icon.
qint64 iconKey(const orv::XButton *button)
{
    return button->icon().isNull() ? 0 : button->icon().pixmap(16, 16).cacheKey();
}

} // namespace

TEST(PanelOpenWith, RoundTripTrimsTextsAndKeepsFlags)
{
    PanelOpenWith panel;
    // A new panel has no application to edit; from_OpenWith is what switches the fields on.
    EXPECT_FALSE(panel.inner->isEnabled()) << "greyed out until filled";
    OpenWith ow;
    // Only the name and the arguments carry outer spaces, so these two show the trimming while the
    // other texts must come back exactly as given.
    ow.name = "  less ";
    ow.title = "Less";
    ow.program = "/usr/bin/less";
    ow.arguments = " -N $(O_PATH) ";
    ow.working_dir = "/tmp";
    ow.env = "--K v";
    ow.toolTip = "tip";
    ow.flagTerminal = true;
    ow.flagShowOutput = true;
    panel.from_OpenWith(ow);
    EXPECT_TRUE(panel.inner->isEnabled());
    const OpenWith back = panel.to_OpenWith();
    EXPECT_EQ(back.name, "less");
    EXPECT_EQ(back.arguments, "-N $(O_PATH)");
    EXPECT_EQ(back.program, ow.program);
    EXPECT_EQ(back.working_dir, ow.working_dir);
    EXPECT_EQ(back.env, ow.env);
    EXPECT_EQ(back.toolTip, ow.toolTip);
    EXPECT_TRUE(back.flagTerminal);
    // This flag was not set above, so it shows that the three output and terminal flags are not
    // mixed up on their way through the check boxes.
    EXPECT_FALSE(back.flagKeepTerminalOpen);
    EXPECT_TRUE(back.flagShowOutput);
    EXPECT_TRUE(back.enabled);

    // Clearing "Enabled" greys the fields out; reading still gives their values.
    panel.checkEnabled->setChecked(false);
    EXPECT_FALSE(panel.inner->isEnabled());
    EXPECT_EQ(panel.to_OpenWith().name, "less");
    EXPECT_FALSE(panel.to_OpenWith().enabled);
}

TEST(PanelOpenWith, IconsThatDoNotLoadChangeNothing)
{
    orvtest::TestDir dir;
    const QString red = pngFile(dir, "red.png", Qt::red);
    const QString blue = pngFile(dir, "blue.png", Qt::blue);
    // The ending says PNG but the content is plain text, so a check that went by the file name
    // alone would accept it.
    const QString text = dir.createFile("notes.png", "no picture");
    PanelOpenWith panel;
    OpenWith ow;
    ow.name = "a";
    ow.icon = red;
    panel.from_OpenWith(ow);
    const qint64 shown = iconKey(panel.buttonIcon);
    ASSERT_NE(shown, 0);

    ow.icon = dir.file("missing.png");
    panel.from_OpenWith(ow);
    // The text and the picture part ways here: the field takes the new path even though nothing
    // can be loaded from it, while the button keeps the red picture.
    EXPECT_EQ(panel.editIcon->text(), ow.icon);
    EXPECT_EQ(iconKey(panel.buttonIcon), shown) << "the picture shown before stays";

    // The chooser below captures both variables by reference: changing the answer scripts the next
    // call, and start records the folder the panel asked to begin in.
    QString answer = text;
    QString start;
    const auto previous = orv::DialogProviders::setOpenFileChooser(
        [&](QWidget *, const QString &, const QString &from, const QString &) {
            start = from;
            return answer;
        });
    // The field still holds the missing path from above; with red.png back in it, the start folder
    // can be checked against a known file.
    panel.editIcon->setText(red);
    panel.on_select_icon();
    EXPECT_EQ(start, dir.path()) << "beside the current icon";
    EXPECT_EQ(panel.editIcon->text(), red) << "a file that is no image is not taken";
    answer = blue;
    panel.on_select_icon();
    EXPECT_EQ(panel.editIcon->text(), blue);
    EXPECT_NE(iconKey(panel.buttonIcon), shown);
    // on_select_path goes through the same open-file chooser, but its answer is taken without
    // having to be an image.
    answer = "/usr/bin/prog";
    panel.on_select_path();
    EXPECT_EQ(panel.editPath->text(), "/usr/bin/prog");
    // The chooser is shared by the whole program and refers to local variables of this test, so
    // the previous one has to be back before they go out of scope.
    orv::DialogProviders::setOpenFileChooser(previous);

    const auto previousFolder = orv::DialogProviders::setFolderChooser(
        [&](QWidget *, const QString &, const QString &from) {
            start = from;
            return dir.path();
        });
    panel.on_select_working_dir();
    orv::DialogProviders::setFolderChooser(previousFolder);
    // No working folder was ever filled in, so the chooser starts in the current folder of the
    // process.
    EXPECT_EQ(start, QDir::currentPath());
    EXPECT_EQ(panel.editWorkingDir->text(), dir.path());
}

TEST(PanelMenu, KeepsTheStoredIconAndTrims)
{
    PanelMenu panel;
    Menu menu;
    menu.title = "Tools";
    menu.toolTip = "t";
    menu.icon = "/icons/tools.svg";
    menu.enabled = false;
    panel.from_Menu(menu);
    EXPECT_FALSE(panel.inner->isEnabled());
    EXPECT_FALSE(panel.checkEnabled->isChecked());
    panel.editTitle->setText("  Tools 2 ");
    panel.checkEnabled->setChecked(true);
    EXPECT_TRUE(panel.inner->isEnabled());
    const Menu back = panel.to_Menu();
    EXPECT_EQ(back.title, "Tools 2");
    EXPECT_EQ(back.toolTip, "t");
    // The icon was only handed in through from_Menu, so the panel has to remember it; otherwise
    // confirming a changed title would wipe the icon from the menu.
    EXPECT_EQ(back.icon, "/icons/tools.svg");
    EXPECT_TRUE(back.enabled);
}

TEST(Tree_DelegateApps, MarksWhereTheDraggedNodeWouldLand)
{
    orvtest::TestDir dir;
    GModel model;
    ASSERT_TRUE(
        model.load_model_from_xml_file(QFileInfo(dir.createFile("apps.xml", appstest::appsFile))));
    GNode *root = model.root_node();
    GNode *tools = appstest::find(root, "Tools");
    GNode *grep = appstest::find(root, "grep");
    GNode *less = appstest::find(root, "less");
    Tree_DelegateApps delegate;
    delegate.model = &model;

    // The colour in the middle of the row's right half, and at its top edge.
    const auto paint = [&](GNode *row) {
        // Each row is painted onto a fresh white image, so white in the result means that the
        // delegate drew no mark. x = 180 of 200 lies well to the right, y = 10 of 20 is the middle
        // and y = 0 the top edge.
        QImage image(200, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 20);
        delegate.paint(&painter, option, model.index_of_node(row));
        // Ended before the pixels are read, so that the drawing is complete.
        painter.end();
        return std::make_pair(QColor(image.pixel(180, 10)), QColor(image.pixel(180, 0)));
    };
    // target and dragged are put into the delegate as the state of the drag, while row is the row
    // that gets painted. They differ in the last case, where a row that is not the target must
    // stay unmarked.
    struct Case
    {
        const char *what;
        GNode *target;
        GNode *dragged;
        GNode *row;
        QColor middle;
        QColor top;
    };
    const QColor white(Qt::white), black(Qt::black);
    // Empty data for every role keeps text and icons out of the image, so the sampled pixels hold
    // nothing but the mark.
    model.dataFunction = [](GNode *, int) {
        return QVariant();
    };
    // These match pure red or green with alpha 150 over white: 255 - 150 = 105. The same green
    // over a black line gives 150, which is the top edge expected for the framed menu.
    const QColor red(255, 105, 105), green(105, 255, 105);
    const Case cases[] = {
        {"own menu: refused", tools, grep, tools, red, red},
        // the frame is filled over with green
        {"another menu: framed green", tools, less, tools, green, QColor(0, 150, 0)},
        {"an application: a line above", grep, less, grep, white, black},
        {"onto itself: refused", grep, grep, grep, red, red},
        {"not the target row", tools, less, grep, white, white},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        delegate.dropTarget = c.target;
        delegate.draggedNode = c.dragged;
        const auto [middle, top] = paint(c.row);
        // A difference of 2 per channel leaves room for rounding when the colours are blended.
        EXPECT_NEAR(middle.red(), c.middle.red(), 2);
        EXPECT_NEAR(middle.green(), c.middle.green(), 2);
        EXPECT_NEAR(middle.blue(), c.middle.blue(), 2);
        EXPECT_NEAR(top.red(), c.top.red(), 2);
        EXPECT_NEAR(top.green(), c.top.green(), 2);
    }
    // The rule itself, asked without painting; the dragged node comes first, then the target.
    // Tools already holds grep, so that drop would change nothing.
    EXPECT_TRUE(drop_refused(grep, tools));
    EXPECT_TRUE(drop_refused(tools, appstest::find(root, "wc"))) << "into its own subtree";
    EXPECT_TRUE(drop_refused(root, tools)) << "the root never moves";
    EXPECT_FALSE(drop_refused(less, appstest::find(root, "Inner")));
}
