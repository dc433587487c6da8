#include "QtPrinters.h"

#include "gui/services/WebSearchMenu.h"

#include <orv/XAction.h>
#include <orv/XMenu.h>
#include <orv/XTools.h>

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

TEST(WebSearchMenu, OneEntryPerMachineAndTheSeparatorsOfTheList)
{
    // The user's copy of the list, which the menu reads anew at every call.
    const QString copy =
        orv::XTools::get_absolute_config_file_path(QStringLiteral("search_machines.txt"))
            .absoluteFilePath();
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Alpha, https://a.example/?q=$\n-----\nBeta, https://b.example/$\n-\nGamma, "
            "https://c.example/$\n");
    f.close();
    QWidget owner;
    orv::XMenu menu(&owner);
    orvFinder::web_search_submenu(QStringLiteral("Web Search"))(menu, QStringLiteral("a&b#c"));
    ASSERT_EQ(menu.actions().size(), 1);
    QMenu *sub = menu.actions().front()->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->title(), "Web Search");
    std::string shape;
    for (QAction *a : sub->actions())
        shape += a->isSeparator() ? "| " : a->text().toStdString() + " ";
    EXPECT_EQ(shape, "| Alpha | Beta | Gamma ") << "a separator first, then the list's own";
    for (QAction *a : sub->actions()) {
        if (!a->isSeparator()) {
            EXPECT_NE(dynamic_cast<orv::XAction *>(a), nullptr);
        }
    }
    QFile::remove(copy);
}
