// The details window painted: its tabs, the text tab current for a text file, a page with text on
// it, and the slider handle in panel 0's colour once a result of five hits is shown; the marks of
// an Arabic line's hits in the dark style; the reason a clicked tab gives for a file it cannot
// show. Built twice: offscreen and on the virtual display.
#include "DetailsFixture.h"
#include "MarkPixels.h"
#include "ScriptRows.h"
#include "StyleScope.h"

#include "gui/details/WinDetails.h"

#include <orv/XImageViewer.h>
#include <orv/XPathLabel.h>
#include <orv/XRuler.h>
#include <orv/XSlider.h>
#include <orv/XTabWidget.h>
#include <orv/XTextViewModel.h>

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using orvFinder::WinDetails;

// The two builds name their suite apart, so that CTest keeps both.
#ifndef ORV_GRAB_SUITE
#define ORV_GRAB_SUITE WinDetailsGrab
#endif

namespace {

int pixelsOf(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu) ? 1 : 0;
    return n;
}

int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// The details window of the file, shown.
std::unique_ptr<WinDetails> shownDetails(orv::XNode &node, const QString &path)
{
    auto win = std::make_unique<WinDetails>();
    win->setup(&node, false);
    win->set_title(QFileInfo(path));
    win->set_file(QFileInfo(path), false);
    win->resize(800, 500);
    win->show();
    EXPECT_TRUE(orvtest::waitFor([&] { return win->isVisible(); }));
    return win;
}

} // namespace

TEST(ORV_GRAB_SUITE, TextTabWithAFiveHitResultAndTheHandleInPanelZerosColour)
{
    orvtest::TestDir dir;
    orv::XNode node;
    const QString path = dir.createFile("grab.txt", orvtest::needleText(5));
    auto win = shownDetails(node, path);
    ASSERT_TRUE(win->isVisible());

    EXPECT_EQ(win->tabWidget->count(), 5);
    EXPECT_EQ(win->tabWidget->tabText(win->tabWidget->currentIndex()), QStringLiteral("Text"));
    orv::XSlider *slider = win->panAsc->slider;
    const QRgb green = QColor(Qt::green).rgb();
    EXPECT_EQ(pixelsOf(slider->grab().toImage(), green), 0);

    win->set_file_result(orvtest::resultFor(path, QStringLiteral("needle")),
                         orvtest::filterFor(QStringLiteral("needle")));
    ASSERT_TRUE(orvtest::waitFor([&] {
        return slider->isEnabled() && slider->styleSheet().contains(QColor(Qt::green).name());
    }));
    orvtest::spin(50);

    const QImage whole = win->grab().toImage();
    EXPECT_GT(distinctColours(whole), 4) << "the window is blank";
    const QImage text = win->panAsc->textView->viewport()->grab().toImage();
    EXPECT_GT(distinctColours(text), 2) << "the text page is blank";
    const QImage handle = slider->grab().toImage();
    EXPECT_GT(pixelsOf(handle, green), 50) << "no handle in panel 0's colour";
    // The handle stands at the top: the first hit.
    int firstGreenRow = -1;
    for (int y = 0; y < handle.height() && firstGreenRow < 0; ++y)
        for (int x = 0; x < handle.width(); ++x)
            if ((handle.pixel(x, y) & 0xFFFFFFu) == (green & 0xFFFFFFu)) {
                firstGreenRow = y;
                break;
            }
    EXPECT_LT(firstGreenRow, handle.height() / 3);
#ifdef ORV_ARTIFACTS_DIR
    QDir().mkpath(QStringLiteral(ORV_ARTIFACTS_DIR));
    whole.save(QStringLiteral(ORV_ARTIFACTS_DIR "/details-window.png"));
#endif
    win->close();
}

// An Arabic line in the dark style: each of the two hits of "كتاب" is marked in panel 0's green
// over the word's own pixels, its letters read on the green, and the current hit's frame shows.
TEST(ORV_GRAB_SUITE, ArabicHitsMarkedAndReadableInTheDarkStyle)
{
    const orvtest::StyleScope dark("dark");
    orvtest::TestDir dir;
    orv::XNode node;
    const QString line = QString::fromUtf8("قرأت كتاب بالعالم وفيه كتاب آخر");
    const QString word = QString::fromUtf8("كتاب");
    const QString path = dir.createFile("arabic.txt", line.toUtf8() + "\n");
    auto win = shownDetails(node, path);
    ASSERT_TRUE(win->isVisible());
    win->set_file_result(orvtest::resultFor(path, word), orvtest::filterFor(word));
    orv::viewText::XTextView *view = win->panAsc->textView;
    const QRgb green = QColor(Qt::green).rgb();
    QImage picture;
    QRect row;
    std::vector<std::pair<int, int>> runs;
    ASSERT_TRUE(orvtest::waitFor([&] {
        if (!view->getTextViewModel() || view->model()->rowCount() < 1)
            return false;
        picture = view->viewport()->grab().toImage();
        row = view->visualRect(view->model()->index(0, 0));
        runs = orvtest::runsOf(orvtest::columnsWith(picture, row, green));
        return runs.size() >= 2;
    })) << "the hits are not marked";
    EXPECT_EQ(view->renderer.layerGroupSearch.layer_by_ID(1000).arMarkRam.size(), 2u);
    ASSERT_EQ(runs.size(), 2u);

    const std::vector<std::pair<int, int>> places = {{5, 9}, {23, 27}};
    ASSERT_EQ(line.mid(5, 4), word);
    ASSERT_EQ(line.mid(23, 4), word);
    // The current hit's frame takes up to two columns on either side of its green: they are
    // marked too.
    std::vector<bool> marked = orvtest::columnsWith(picture, row, green);
    const QRgb background = view->renderer.backgroundColor().rgb();
    for (const auto &[first, last] : runs)
        for (int x : {first - 2, first - 1, last, last + 1})
            if (x >= 0 && x < int(marked.size())
                && !orvtest::sameColour(picture.pixel(x, row.top()), background))
                marked[size_t(x)] = true;
    const int width = int(marked.size());
    const std::vector<bool> ink = orvtest::inkColumns(line, view->font(), places, width, row.x());
    const std::vector<bool> others =
        orvtest::inkColumns(line, view->font(), orvtest::otherRanges(line, places), width, row.x());
    EXPECT_GT(orvtest::columnsOn(ink), 10);
    EXPECT_EQ(orvtest::columnsOnInBoth(ink, marked), orvtest::columnsOn(ink))
        << "a hit's letters lie outside its mark";
    EXPECT_EQ(orvtest::columnsOnInBoth(others, marked), 0) << "a mark lies over another word";

    int frames = 0;
    for (const auto &[first, last] : runs) {
        const QRect inside(first, row.top() + 2, last - first, row.height() - 4);
        EXPECT_GE(orvtest::strongestContrast(picture, inside, green), 4.5)
            << "the letters do not read on the mark";
        // The current hit's frame: its lines from the row's top edge down to the green.
        std::vector<QRgb> frame;
        for (int y = row.top(); y < row.center().y(); ++y) {
            const QRgb pixel = picture.pixel(first + 2, y);
            if (orvtest::sameColour(pixel, green))
                break;
            frame.push_back(pixel);
        }
        if (frame.empty() || frame.size() > 3)
            continue;
        ++frames;
        EXPECT_GE(orvtest::contrastRatio(frame.front(), background), 3.0);
        EXPECT_GE(orvtest::contrastRatio(frame.back(), green), 3.0);
    }
    EXPECT_EQ(frames, 1) << "the current hit has no frame";
    win->close();
}

// The text page of thirty lines of each script, an empty line after each: every row stands
// beside its number at the ruler's height and paints within it, at the top and at the end, in
// both styles, in a font whose Hebrew and Arabic letters come from a font of another height.
TEST(ORV_GRAB_SUITE, RowsOfEveryScriptStandBesideTheirNumbers)
{
    orvtest::forEachScriptInBothStyles([](const QFont &font, const QString &path) {
        orv::XNode node;
        auto win = shownDetails(node, path);
        win->panAsc->preview.set_font(font);
        orv::viewText::XTextView &view = *win->panAsc->textView;
        auto *ruler = win->panAsc->preview.widget_preview()->findChild<orv::XRuler *>();
        ASSERT_NE(ruler, nullptr);
        ASSERT_TRUE(orvtest::waitFor([&] {
            return ruler->isVisible() && view.getTextViewModel() && view.model()->rowCount() >= 60
                && ruler->model()->rowCount() == view.model()->rowCount();
        }));
        EXPECT_EQ(orvtest::rowFaultsAtTopAndEnd(view, *ruler), std::vector<std::string>());
        win->close();
    });
}

// A click on the XML or the Image tab of a C source: the tab opens, its page says which file it
// cannot show and why in a line of text, and the Image page paints no picture.
TEST(ORV_GRAB_SUITE, AClickOnATabThatCannotShowTheFileOpensItsReason)
{
    orvtest::TestDir dir;
    orv::XNode node;
    const QString path = dir.createFile("main.c", "int main(void) { return 0; }\n");
    auto win = shownDetails(node, path);
    ASSERT_TRUE(win->isVisible());
    QSet<QRgb> empty; // what the image viewer paints without a picture
    const QImage blank = win->panImg->preview.img_view()->grab().toImage();
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            empty.insert(blank.pixel(x, y));
    QTabBar *bar = win->tabWidget->tabBar();
    for (orvFinder::PanPreview *page : {static_cast<orvFinder::PanPreview *>(win->panXml),
                                        static_cast<orvFinder::PanPreview *>(win->panImg)}) {
        const int index = win->tabWidget->indexOf(page);
        SCOPED_TRACE(win->tabWidget->tabText(index).toStdString());
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
        orv::XPathLabel *line = nullptr;
        ASSERT_TRUE(orvtest::waitFor([&] {
            for (orv::XPathLabel *l : page->findChildren<orv::XPathLabel *>())
                if (l->isVisible()
                    && l->text().startsWith("'" + QFileInfo(path).absoluteFilePath()))
                    line = l;
            return line != nullptr;
        }));
        EXPECT_EQ(win->tabWidget->currentWidget(), page);
        // The line is painted: dark letters on the page.
        const QImage said = line->grab().toImage();
        int dark = 0;
        for (int y = 0; y < said.height(); ++y)
            for (int x = 0; x < said.width(); ++x)
                dark += QColor(said.pixel(x, y)).lightness() < 100 ? 1 : 0;
        EXPECT_GT(dark, 20);
    }
    const QImage shown = win->panImg->preview.img_view()->grab().toImage();
    int foreign = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            foreign += empty.contains(shown.pixel(x, y)) ? 0 : 1;
    EXPECT_EQ(foreign, 0) << "the Image page paints a picture the file does not hold";
    win->close();
}
