/*
 * Checks a preview plugin for .xyz files: which names it takes, and that its widget and label
 * exist once ini has run and show an opened file.
 */
#include "TestDir.h"

#include "misc/PreviewXYZ.h"

#include <orv/XLabel.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

using testKelvo::diaSelImageExtendedPlugin_Test::PreviewXYZ;

TEST(PreviewXYZ, HandlesXyzInAnyLetterCaseOnly)
{
    PreviewXYZ preview;
    for (const char *name : {"a.xyz", "b.XYZ", "c.Xyz"})
        EXPECT_TRUE(preview.can_handle_file(QFileInfo(name))) << name;
    // "xyz" has no suffix at all, and "b.xyzz" shows that a suffix merely starting with xyz is
    // refused.
    for (const char *name : {"a.xy", "b.xyzz", "c.txt", "xyz"})
        EXPECT_FALSE(preview.can_handle_file(QFileInfo(name))) << name;
    EXPECT_EQ(preview.toString(), QStringLiteral("xyzViewer: can handle 'xyz,' "));
    EXPECT_EQ(preview.type(), QStringLiteral("PreviewXYZ"));
    EXPECT_EQ(preview.get_category(), 65538u);
    EXPECT_TRUE(preview.is_user_defined());
}

TEST(PreviewXYZ, NoWidgetBeforeIni)
{
    PreviewXYZ preview;
    EXPECT_EQ(preview.widget_preview(), nullptr);
    EXPECT_EQ(preview.file_info().filePath(), QString());
    preview.ini();
    ASSERT_NE(preview.widget_preview(), nullptr);
    EXPECT_EQ(preview.label()->text(), QStringLiteral("placehoder"));
    // The test deletes the widget itself, before the preview goes out of scope.
    delete preview.widget_preview();
}

TEST(PreviewXYZ, OpenFileShowsNameAndSize)
{
    orvtest::TestDir dir;
    const QString path = dir.createFile("sample.xyz", QByteArray(2048, 'x'));
    PreviewXYZ preview;
    preview.ini();
    EXPECT_TRUE(preview.open_file(QFileInfo(path)));
    // Pending events run before the label is read, so a text set through a queued call counts too.
    QCoreApplication::processEvents();
    EXPECT_TRUE(preview.label()->text().startsWith(QStringLiteral("Custom Preview\nsample.xyz\n")))
        << preview.label()->text().toStdString();
    EXPECT_EQ(preview.file_info().absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    delete preview.widget_preview();
}
