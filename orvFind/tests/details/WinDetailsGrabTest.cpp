// The details window painted: its tabs, the text tab current for a text file, a page with text on
// it, and the slider handle in panel 0's colour once a result of five hits is shown. Built twice:
// offscreen and on the virtual display.
#include "DetailsFixture.h"

#include "gui/details/WinDetails.h"

#include <orv/XSlider.h>
#include <orv/XTabWidget.h>

#include <QDir>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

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

} // namespace

TEST(ORV_GRAB_SUITE, TextTabWithAFiveHitResultAndTheHandleInPanelZerosColour)
{
    orvtest::TestDir dir;
    orv::XNode node;
    const QString path = dir.createFile("grab.txt", orvtest::needleText(5));
    auto win = std::make_unique<WinDetails>();
    win->setup(&node, false);
    win->set_title(QFileInfo(path));
    win->set_file(QFileInfo(path), false);
    win->resize(800, 500);
    win->show();
    ASSERT_TRUE(orvtest::waitFor([&] { return win->isVisible(); }));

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
