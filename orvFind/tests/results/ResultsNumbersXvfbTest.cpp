// Numbers of the results panel read whole on a real (virtual) display: the result table's sizes,
// dates and hit counts at the default font and at a larger one, and the text preview's line
// numbers.
#include "PaintedTexts.h"
#include "QtPrinters.h"
#include "SearchWindowXvfb.h"
#include "TestDir.h"

#include <orv/XRuler.h>

#include <QFile>
#include <QFont>
#include <QRegularExpression>

namespace {

class ResultsNumbersXvfb : public orvtest::SearchWindowXvfb
{
protected:
    void TearDown() override
    {
        SearchWindowXvfb::TearDown();
        QApplication::setFont(standard);
        winFinderConfig = config;
    }

    // The window closed as the user closes it, so that the next one takes the font anew.
    void closeWindow()
    {
        win->close();
        ASSERT_TRUE(orvtest::waitDeleted(win));
    }

    const QFont standard = QApplication::font();
    const WinFinderConfig config = winFinderConfig;
    // Items with wider margins beside their text, as some desktop styles paint them; it outlives
    // the window.
    orvtest::WideItemMargins desktop;
};

} // namespace

TEST_F(ResultsNumbersXvfb, SizesDatesAndHitsReadWholeAtEveryFontSize)
{
    orvtest::TestDir tree;
    // Over 1 GB without taking the room: a hit, then a hole.
    const QString big = tree.createFile(QStringLiteral("big.bin"), "apple\n");
    ASSERT_TRUE(QFile::resize(big, 1074740018));
    tree.createFile(QStringLiteral("many.txt"), QByteArray("apple\n").repeated(12345));
    tree.createFile(QStringLiteral("one.txt"), "apple\n");
    QFont larger = standard;
    larger.setPointSizeF(standard.pointSizeF() * 1.5);
    for (const QFont &font : {standard, larger}) {
        SCOPED_TRACE(font.toString().toStdString());
        // The font the desktop gives the program at its start.
        QApplication::setFont(font);
        open(tree.path());
        showContentField();
        type(win->combo_filter_content->lineEdit(), QStringLiteral("apple"));
        clickFind();
        ASSERT_EQ(rows(), QStringList({"big.bin", "many.txt", "one.txt"}));
        EXPECT_EQ(cell(rowOf(QStringLiteral("big.bin")), 1), QStringLiteral("1.074.740.018"));
        EXPECT_EQ(cell(rowOf(QStringLiteral("many.txt")), 3), QStringLiteral("12.345"));
        orv::XTableViewClassic *table = win->results()->table();
        for (int row = 0; row < 3; ++row) {
            table->scrollTo(table->model()->index(row, 0));
            orvtest::spin(20);
            const QStringList painted = orvtest::paintedTexts(table->viewport());
            for (int column : {1, 2, 3}) {
                SCOPED_TRACE(row * 10 + column);
                EXPECT_TRUE(painted.contains(cell(row, column)))
                    << cell(row, column).toStdString() << " in "
                    << painted.join(QStringLiteral(" | ")).toStdString();
            }
        }
        closeWindow();
    }
}

TEST_F(ResultsNumbersXvfb, TheRulerShowsFourDigitLineNumbersWhole)
{
    orvtest::TestDir tree;
    tree.createFile(QStringLiteral("lines.txt"), QByteArray("line\n").repeated(1199) + "apple\n");
    winFinderConfig.fontSize = 12;
    winFinderConfig.flagRuler = true;
    open(tree.path());
    orv::XRuler *ruler = textPreview()->widget_preview()->findChild<orv::XRuler *>();
    ASSERT_NE(ruler, nullptr);
    ruler->setStyle(&desktop);
    showContentField();
    type(win->combo_filter_content->lineEdit(), QStringLiteral("apple"));
    clickFind();
    ASSERT_EQ(rows(), QStringList({"lines.txt"}));

    const struct
    {
        const char *what;
        int points; // 0: the configuration's font as the panel sets it
    } cases[] = {
        {"the configuration's font size 12", 0},
        {"a 12-point font", 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.points) {
            QFont font = textPreview()->get_font();
            font.setPointSize(c.points);
            textPreview()->set_font(font);
        }
        // The first row is selected and its hit on the last line scrolled to: numbers of four
        // digits are in sight.
        const QRegularExpression fourDigits(QStringLiteral("^1\\.[12]\\d\\d$"));
        EXPECT_TRUE(orvtest::waitFor([&] {
            return ruler->isVisible()
                && !orvtest::paintedTexts(ruler->viewport()).filter(fourDigits).isEmpty();
        })) << orvtest::paintedTexts(ruler->viewport()).join(QStringLiteral(" | ")).toStdString();
        for (const QString &label : orvtest::paintedTexts(ruler->viewport()))
            EXPECT_FALSE(label.contains(QChar(0x2026))) << label.toStdString();
    }
}
