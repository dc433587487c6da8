/*
 * Builds the about box, the environment table and the XML viewer without showing them, and reads
 * their labels, buttons and text back. Two process-wide settings, the flag for the close button
 * and the style name, take effect while the about box is constructed, so the tests that depend on
 * them set them just before and put them back right after. The environment page is also checked as
 * raw HTML, where escaping and sort order can be seen.
 */
#include <orv/DiaAbout.h>
#include <orv/DiaOrvEnv.h>
#include <orv/DiaXmlShowSimple.h>
#include <orv/KernelGUI.h>
#include <orv/XBrowser.h>
#include <orv/XLabel.h>
#include <orv/XNode.h>
#include <orv/XTextEdit.h>

#include "DialogFinders.h"

#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(DiaAbout, CaptionAndButtonOnlyWhenAsked)
{
    // The flag is static and outlives each dialog, so it is set here instead of relying on its
    // earlier value.
    orv::DiaAbout::atomicFlagCloseButton.store(false);
    orv::DiaAbout plain(nullptr, QString());
    EXPECT_EQ(plain.orvType(), "DiaAbout");
    EXPECT_FALSE(orvtest::button(plain, QStringLiteral("OK")));
    EXPECT_TRUE(orvtest::labelTexts(plain).isEmpty());
    EXPECT_TRUE(plain.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(plain.windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_TRUE(plain.browser());
    // With openLinks off, a click on a link does not make the browser navigate by itself.
    EXPECT_FALSE(plain.browser()->openLinks());

    orv::DiaAbout::atomicFlagCloseButton.store(true);
    orv::DiaAbout closing(nullptr, QStringLiteral("Version"));
    // The flag counts only during construction, so it can go back at once while this box keeps its
    // button.
    orv::DiaAbout::atomicFlagCloseButton.store(false);
    ASSERT_TRUE(orvtest::button(closing, QStringLiteral("OK")));
    EXPECT_TRUE(orvtest::labelTexts(closing).contains("Version"));
    orvtest::button(closing, QStringLiteral("OK"))->click();
    EXPECT_EQ(closing.result(), QDialog::Accepted);
}

TEST(DiaAbout, TheCaptionLineOnlyInTheLightStyle)
{
    // The caption row's line is an empty label under the caption.
    const auto lines = [](const QWidget &w) {
        // An empty text alone is not enough, the height limit of 1 must hold too; the combined
        // bool adds 1 or 0.
        int count = 0;
        for (const orv::XLabel *label : w.findChildren<orv::XLabel *>())
            count += label->text().isEmpty() && label->maximumHeight() == 1;
        return count;
    };
    // The style string is shared by the whole process, so it is restored before the first
    // expectation.
    const QString before = orv::KernelGUI::strOrvStyle;
    orv::KernelGUI::strOrvStyle = QStringLiteral("dark");
    orv::DiaAbout dark(nullptr, QStringLiteral("Caption"));
    orv::KernelGUI::strOrvStyle = QStringLiteral("light");
    orv::DiaAbout light(nullptr, QStringLiteral("Caption"));
    orv::KernelGUI::strOrvStyle = before;
    EXPECT_EQ(lines(dark), 0);
    EXPECT_EQ(lines(light), 1);
}

TEST(DiaAbout, TheAboutPageWithItsVariables)
{
    orv::DiaAbout box(nullptr, QString());
    box.browser()->setResourceHTML(QStringLiteral(":res/html/about.html"), true);
    const QString shown = box.browser()->toPlainText();
    EXPECT_TRUE(shown.contains(QLatin1String("Version:")));
    // A placeholder still in the text would mean that the page was loaded but its variables were
    // not filled in.
    EXPECT_FALSE(shown.contains(QLatin1String("$(OrvVersion)")));
}

TEST(DiaOrvEnv, EveryVariableOnceSortedShownAsText)
{
    // The value is markup on purpose, as it would become a script element if the page took it over
    // unescaped. The variable is removed as soon as the page is built.
    qputenv("ORV_DIA_SCRIPT", "<script>alert(1)</script>");
    const QString page = orv::DiaOrvEnv::environmentPage();
    qunsetenv("ORV_DIA_SCRIPT");
    EXPECT_TRUE(page.startsWith(
        QLatin1String("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
                      "<html>\n<body>\n<table>")));
    EXPECT_TRUE(page.endsWith(QLatin1String("</table></body>\n</html>\n")));
    EXPECT_FALSE(page.contains(QLatin1String("<script>")));
    EXPECT_TRUE(page.contains(QLatin1String("&lt;script&gt;alert(1)&lt;/script&gt;")));

    QStringList names;
    // The pattern starts at the row tag, so it picks the name cell and passes over the value cell
    // beside it.
    const QRegularExpression row(QStringLiteral("<tr><td style=\"[^\"]*\">([^<]*)</td>"));
    for (auto it = row.globalMatch(page); it.hasNext();)
        names << it.next().captured(1);
    QStringList expected = QProcessEnvironment::systemEnvironment().keys();
    // Already unset above, so the name has to be added by hand. Comparing the whole sorted lists
    // finds missing, doubled and misplaced names alike.
    expected << QStringLiteral("ORV_DIA_SCRIPT");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(page.contains(QLatin1String("font-weight:800;\">PATH</td>")));
    EXPECT_TRUE(page.contains(QLatin1String("font-weight:400;\">ORV_DIA_SCRIPT</td>")));

    orv::DiaOrvEnv dialog(nullptr);
    EXPECT_EQ(dialog.orvType(), "DiaOrvEnv");
    EXPECT_TRUE(orvtest::labelTexts(dialog).contains("path"));
    EXPECT_TRUE(orvtest::labelTexts(dialog).contains("cmd"));
    EXPECT_TRUE(orvtest::button(dialog, QStringLiteral("OK")));
}

TEST(DiaXmlShowSimple, TheElementWithItsChildrenReplacedOnEachCall)
{
    orv::XNode root;
    root.setType(QStringLiteral("Root"));
    root.createNode(QStringLiteral("First"), QString(), nullptr);
    root.createNode(QStringLiteral("Second"), QString(), nullptr);
    orv::DiaXmlShowSimple dialog;
    EXPECT_EQ(dialog.orvType(), "DiaXmlShowSimple");
    EXPECT_TRUE(orvtest::button(dialog, QStringLiteral("&close")));
    dialog.setShowNode(&root);
    const QString text = dialog.textEdit()->toPlainText();
    for (const char *part : {"Root", "First", "Second"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;
    // The same dialog gets a second node, so a leftover "First" would show that texts pile up
    // instead of being replaced.
    orv::XNode other;
    other.setType(QStringLiteral("Other"));
    dialog.setShowNode(&other);
    EXPECT_FALSE(dialog.textEdit()->toPlainText().contains(QLatin1String("First")));
    EXPECT_TRUE(dialog.textEdit()->toPlainText().contains(QLatin1String("Other")));
}

} // namespace
