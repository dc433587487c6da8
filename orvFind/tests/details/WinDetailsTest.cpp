// The details window: the tab it picks for a file, a tab that cannot show the file, the title of
// program output, Return in a search field, its state across a close, the main window's way in.
#include "DetailsFixture.h"

#include "gui/details/PanPreview.h"
#include "gui/details/WinDetails.h"
#include "prog/OpenWith.h"

#include <orv/XAction.h>
#include <orv/XButton.h>
#include <orv/XColorLabel.h>
#include <orv/XComboBox.h>
#include <orv/XLineEdit.h>
#include <orv/XPathLabel.h>
#include <orv/XTabWidget.h>
#include <orv/XTextViewModel.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using orvFinder::PanPreviewAsc;
using orvFinder::WinDetails;

namespace {

// A small picture in the given format.
QByteArray encoded(const char *format)
{
    // The picture is encoded in memory, so the test files hold real image data and not just a
    // matching file name. The buffer writes straight into bytes, which therefore has to outlive
    // it.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A window with the folder and node it works on. Members are destroyed in reverse order, so the
// window goes before the node whose address it was given in setup, and before the folder with its
// files.
struct Details
{
    Details() { open(); }
    // Creates a window on the same node. When called again, the new window is built before the
    // assignment destroys the old one, so a test that needs the old one gone first must reset win
    // itself. The window is not shown here; tests that depend on visibility or focus call show().
    void open()
    {
        win = std::make_unique<WinDetails>();
        win->setup(&node, false);
        win->resize(800, 500);
    }
    QString currentTab() const { return win->tabWidget->tabText(win->tabWidget->currentIndex()); }

    orvtest::TestDir dir;
    orv::XNode node;
    std::unique_ptr<WinDetails> win;
};

} // namespace

TEST(WinDetails, TabsInTheirOrderAndTheTabForEachFile)
{
    Details d;
    QStringList tabs;
    for (int i = 0; i < d.win->tabWidget->count(); ++i)
        tabs << d.win->tabWidget->tabText(i);
    EXPECT_EQ(tabs,
              (QStringList {QStringLiteral("Text"), QStringLiteral("XML"), QStringLiteral("Image"),
                            QStringLiteral("HEX"), QStringLiteral("Stats")}));
    // Indices 0 to 3 are Text, XML, Image and HEX; the Stats tab at index 4 is the one without an
    // icon.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(d.win->tabWidget->tabIcon(i).isNull()) << i;
    EXPECT_TRUE(d.win->tabWidget->tabIcon(4).isNull());

    struct Row
    {
        const char *name;
        QByteArray content;
        bool statistics;
        const char *tab;
    };
    // The statistics flag outweighs the name: "a.xml" goes to XML, but "stats.xml" with the flag
    // set goes to Stats. Binary contents pass their length explicitly, because a zero byte would
    // otherwise end the string. The sharp s is written in octal since a hex escape would swallow
    // the letter "e" that follows it.
    const Row rows[] = {
        {"a.xml", "<a><b/></a>", false, "XML"},
        {"a.txt", "text\n", false, "Text"},
        // Pictures the image preview takes, whatever the letter case of their names.
        {"photo.jpg", encoded("JPG"), false, "Image"},
        {"PIC.PNG", encoded("PNG"), false, "Image"},
        // Other files that are no text: their bytes.
        {"data.bin", QByteArray("\x01\x02\x00\x03", 4), false, "HEX"},
        {"program", QByteArray("\177ELF\x02\x01\x01\x00", 8), false, "HEX"},
        // Text with letters beyond ASCII, and tabs and line ends of both kinds, stays text.
        {"umlaut.txt", "Gr\xc3\xbc\303\237e\tend\r\n", false, "Text"},
        {"NOEXT", "x", false, "Text"},
        {"a.XML", "<a/>", false, "XML"},
        {"stats.txt", "a b a\n", true, "Stats"},
        {"stats.xml", "<a/>", true, "Stats"},
    };
    // One window takes all rows in turn, so each row also proves that the tab picked for the
    // previous file does not stick. Where a name has no extension the content decides: "NOEXT"
    // holds a letter and opens as text, while "program" holds an ELF header and opens as HEX.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = d.dir.createFile(row.name, row.content);
        d.win->set_file(QFileInfo(path), row.statistics);
        EXPECT_EQ(d.currentTab(), QString::fromLatin1(row.tab));
        // The statistics page forgets its file on purpose, so each visit opens it again.
        if (!row.statistics) {
            // The right tab alone is not enough: the preview on it must have taken this file and
            // not still hold the one before.
            EXPECT_EQ(d.win->current_page()->get_preview()->file_info().absoluteFilePath(),
                      QFileInfo(path).absoluteFilePath());
        }
        // The window's own record of its file is updated for the statistics rows too.
        EXPECT_EQ(d.win->current_file().absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    }
    EXPECT_EQ(d.win->tray_prefix(), QStringLiteral("Details"));
    EXPECT_TRUE(d.win->toString().startsWith(QStringLiteral("WinDetails")));
}

// A tab whose preview cannot show the file stays reachable and says on its page which file and
// why; the other tabs stay usable.
TEST(WinDetails, ATabThatCannotShowTheFileSaysWhyOnItsPage)
{
    Details d;
    const QString path = d.dir.createFile("main.c", "int main(void) { return 0; }\n");
    d.win->set_file(QFileInfo(path), false);
    d.win->show();
    // Each row pairs a tab with its page and a function that fetches the failure text. It is a
    // function and not a string because the text is still empty when the table is built and has to
    // be read anew on each poll.
    const struct
    {
        const char *tab;
        orvFinder::PanPreview *page;
        std::function<QString()> said;
    } rows[] = {
        {"XML", d.win->panXml,
         [&] {
             return d.win->panXml->preview.failure_text();
         }},
        {"Image", d.win->panImg,
         [&] {
             return d.win->panImg->preview.failure_text();
         }},
    };
    // The message starts with the quoted absolute path, a colon and a space. Text longer than this
    // prefix means that a reason follows.
    const QString prefix = "'" + QFileInfo(path).absoluteFilePath() + "': ";
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tab);
        // Activating the page is what brings up the message. It may arrive later, so the test
        // waits for it before looking at the wording.
        d.win->tabWidget->activate_panel(row.page);
        ASSERT_TRUE(orvtest::waitFor([&] { return !row.said().isEmpty(); }));
        EXPECT_TRUE(row.said().startsWith(prefix)) << row.said().toStdString();
        EXPECT_GT(row.said().size(), prefix.size()) << "and why";
        const int index = d.win->tabWidget->indexOf(row.page);
        // The tab must stay enabled and current: a failure may neither lock the tab nor send the
        // user back to another one.
        EXPECT_TRUE(d.win->tabWidget->isTabEnabled(index));
        EXPECT_EQ(d.currentTab(), QString::fromLatin1(row.tab));
        // The line is on the page the user sees.
        bool shown = false;
        // It is enough that one visible label on the page carries exactly the failure text.
        // isVisible() would be false for all of them if the window had not been shown above.
        for (orv::XPathLabel *line : row.page->findChildren<orv::XPathLabel *>())
            shown |= line->isVisible() && line->text() == row.said();
        EXPECT_TRUE(shown);
    }
    // After two previews that failed on the file, the HEX page must still load it.
    d.win->tabWidget->activate_panel(d.win->panHex);
    EXPECT_EQ(d.win->panHex->preview.file_info().absoluteFilePath(),
              QFileInfo(path).absoluteFilePath());
}

TEST(WinDetails, TheTitleOfProgramOutputIsTheFileTheProgramRanOn)
{
    Details d;
    const QString source = d.dir.createFile("source.txt", "x\n");
    const QString output = d.dir.createFile("output.txt", "program said\n");
    orvFinder::OpenWith run;
    run.name = QStringLiteral("lister");
    run.file = source;
    // The run is recorded under the absolute path of its output, and that path is what leads
    // set_title from the output file back to the run.
    run.cacheFile = QFileInfo(output).absoluteFilePath();
    orvFinder::OpenWith::cache_add_OpenWith(run);
    d.win->set_title(QFileInfo(output));
    // The title is the run's file exactly as it was recorded there.
    EXPECT_EQ(d.win->title(), source);
    // The source is not the output of a run, so it gets its own absolute path as the title.
    d.win->set_title(QFileInfo(source));
    EXPECT_EQ(d.win->title(), QFileInfo(source).absoluteFilePath());
}

TEST(WinDetails, ReturnSearchesTheFocusedFieldOfTheTextTabOnly)
{
    Details d;
    const QString path = d.dir.createFile("r.txt", orvtest::needleText(3));
    d.win->set_file(QFileInfo(path), false);
    // The second search row is hidden by default, and a hidden field cannot take the focus.
    d.win->panAsc->bitsConfig.set_flag(PanPreviewAsc::BitSearchLayer2, true, true, true);
    d.win->show();
    // QApplication::focusWidget() reports a widget of the active window, so without this the wait
    // below would run out.
    QApplication::setActiveWindow(d.win.get());
    orvFinder::PanelSearch *second = d.win->panAsc->panSearch[1];
    second->comboPattern->setEditText(QStringLiteral("needle"));
    second->comboPattern->setFocus();
    // An editable combo box hands the focus to the line edit inside it. The test therefore asks
    // whether the focused widget lies within the combo box, not whether it is the combo box.
    ASSERT_TRUE(orvtest::waitFor(
        [&] { return second->comboPattern->isAncestorOf(QApplication::focusWidget()); }, 2000));
    orv::XAction *enter = nullptr;
    // Looks the action up by its shortcut and triggers it directly, so no key event has to find
    // its way through the focus handling.
    for (QAction *a : d.win->findChildren<QAction *>())
        if (a->shortcut() == QKeySequence(Qt::Key_Return))
            enter = qobject_cast<orv::XAction *>(a);
    ASSERT_NE(enter, nullptr);

    // With the HEX tab in front, Return must not start a search, although the second field still
    // holds a pattern.
    d.win->tabWidget->activate_panel(d.win->panHex);
    enter->trigger();
    orvtest::spin(50);
    EXPECT_FALSE(d.win->panAsc->is_searching(1));

    d.win->tabWidget->activate_panel(d.win->panAsc);
    // Changing tabs can move the focus, and the focused field decides which layer is searched, so
    // the focus is set again.
    second->comboPattern->setFocus();
    enter->trigger();
    ASSERT_TRUE(orvtest::waitFor([&] {
        // Layer ids are 1000 plus the index of the search row, so 1001 belongs to the second row.
        // The layer's existence is checked first, because the search may not have added it yet.
        orv::find::XRamLayerGroup &g = d.win->panAsc->textView->renderer.layerGroupSearch;
        return g.contains_layer(1001) && g.layer_by_ID(1001).size() == 3;
    }));
}

TEST(WinDetails, ThePatternButtonAndTheTextsSelectionDriveTheThirdLayer)
{
    Details d;
    const QByteArray text = orvtest::needleText(2);
    const QString path = d.dir.createFile("sel.txt", text);
    d.win->set_file(QFileInfo(path), false);
    d.win->show();
    // The selection below refers to bytes of the loaded text, so the model has to exist first.
    ASSERT_TRUE(
        orvtest::waitFor([&] { return d.win->panAsc->textView->getTextViewModel() != nullptr; }));
    // The phrase is 9 bytes long (3 + 1 + 5), so the range from at to at + 9 covers it with an
    // exclusive end.
    const int at = text.indexOf("two words");
    const orv::find::XRam selection(at, at + 9);
    orv::find::XRamLayerGroup &group = d.win->panAsc->textView->renderer.layerGroupSearch;

    // Mode off: a selection searches nothing.
    d.win->panAsc->textView->listenerSelection.fire(selection);
    EXPECT_FALSE(d.win->panAsc->is_searching(2));
    // The click must change both the page's property and the button's checked state. The selection
    // is fired again afterwards because the first one came while the mode was off.
    d.win->buttonPattern->click();
    EXPECT_TRUE(d.win->panAsc->propPatternSelection.get());
    EXPECT_TRUE(d.win->buttonPattern->isChecked());
    d.win->panAsc->textView->listenerSelection.fire(selection);
    // Waits for the full count and not just for the layer, so a search that is still filling the
    // layer does not pass.
    ASSERT_TRUE(orvtest::waitFor(
        [&] { return group.contains_layer(1002) && group.layer_by_ID(1002).size() == 200; }));
    // Switching the mode off must empty the layer at once; the checks below do not wait.
    d.win->buttonPattern->click();
    EXPECT_FALSE(d.win->panAsc->propPatternSelection.get());
    EXPECT_EQ(group.layer_by_ID(1002).size(), 0u);
}

TEST(WinDetails, ClosingKeepsTheTextTabsOptionsColoursAndHistories)
{
    Details d;
    // One sample of each kind of state follows: an option bit, a search history entry and a layer
    // colour, each set to something other than a new window's state.
    d.win->panAsc->bitsConfig.set_flag(PanPreviewAsc::BitWrap, true, true, true);
    d.win->panAsc->panSearch[0]->add_history(QStringLiteral("kept"));
    d.win->panAsc->panSearch[1]->colorLabel->setCol(QColor(Qt::blue));
    d.win->show();
    d.win->close();
    // The old window is destroyed before the new one is created, so whatever the new one shows
    // must have been kept outside the window object.
    d.win.reset();
    d.open();
    EXPECT_TRUE(d.win->panAsc->bitsConfig.isFlag(PanPreviewAsc::BitWrap));
    // Comparing the whole list also catches a history entry that was restored twice.
    EXPECT_EQ(d.win->panAsc->panSearch[0]->comboPattern->get_string_items(),
              std::vector<QString> {QStringLiteral("kept")});
    EXPECT_EQ(d.win->panAsc->panSearch[1]->color(), QColor(Qt::blue));
}

TEST(WinDetails, TheMainWindowOpensItForRegularFilesWithTheResultsHits)
{
    orvtest::TestDir dir;
    // A folder is not a regular file, so no window is created and the result is null.
    EXPECT_EQ(WinDetails::open_stand_alone(QFileInfo(dir.path()), orv::find::XRamLayer(),
                                           orv::find::XContentFilter()),
              nullptr);
    // A file gone since it was listed: the text tab says so.
    const QString gone = dir.file(QStringLiteral("gone.txt"));
    // These windows delete themselves after closing. A QPointer turns null when that happens,
    // where a plain pointer would dangle.
    QPointer<WinDetails> said(WinDetails::open_stand_alone(QFileInfo(gone), orv::find::XRamLayer(),
                                                           orv::find::XContentFilter()));
    ASSERT_TRUE(said);
    EXPECT_EQ(said->tabWidget->currentWidget(), said->panAsc);
    ASSERT_NE(said->panAsc->textView->getTextViewModel(), nullptr);
    // The message takes the place of the file's content in row 0 of the text view.
    EXPECT_EQ(said->panAsc->textView->getTextViewModel()->stringAtRow(0),
              QLatin1Char('\'') + gone + QStringLiteral("': No such file or directory"));
    said->close();

    const QString path = dir.createFile("hits.txt", orvtest::needleText(4));
    // The hits are found beforehand and handed over together with their filter, as a result list
    // would do it. The checks below read them without waiting, so they must be in place when the
    // call returns.
    const orvFinder::FileResult result = orvtest::resultFor(path, QStringLiteral("needle"));
    QPointer<WinDetails> win(WinDetails::open_stand_alone(
        QFileInfo(path), result.layer, orvtest::filterFor(QStringLiteral("needle"))));
    ASSERT_TRUE(win);
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->size(), QSize(800, 500));
    EXPECT_EQ(win->tabWidget->currentWidget(), win->panAsc);
    orv::find::XRamLayerGroup &group = win->panAsc->textView->renderer.layerGroupSearch;
    ASSERT_TRUE(group.contains_layer(1000));
    EXPECT_EQ(group.layer_by_ID(1000).size(), 4u);
    EXPECT_EQ(win->panAsc->panSearch[0]->comboPattern->currentText(), QStringLiteral("needle"));
    EXPECT_EQ(win->panAsc->panSearch[0]->labelHits->text(), QStringLiteral("4"));
    win->close();
    // Hits past the marks' reach (in a file of more than 2 GiB) are counted there all the same.
    orv::find::XRamLayer far;
    // Just the counter is set and the layer holds no marks, so the label must show 0 + 2 = 2. This
    // stands in for a huge file without having to create one.
    far.hitsWithoutMark = 2;
    // This window is not closed, so the test owns it and deletes it itself.
    std::unique_ptr<WinDetails> farWin(WinDetails::open_stand_alone(
        QFileInfo(path), far, orvtest::filterFor(QStringLiteral("needle"))));
    ASSERT_TRUE(farWin);
    EXPECT_EQ(farWin->panAsc->panSearch[0]->labelHits->text(), QStringLiteral("2"));
    // Deleted on close.
    EXPECT_TRUE(orvtest::waitFor(
        [&] {
            // Qt holds deferred deletions back until control returns to a suitable event loop,
            // which may not happen inside a test body. Sending them by hand on each poll lets the
            // closed window really go.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return win.isNull();
        },
        5000));
}
