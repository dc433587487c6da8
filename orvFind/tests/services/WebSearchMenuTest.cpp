#include "HostileFiles.h"
#include "LogRecorder.h"
#include "QtPrinters.h"

#include "gui/services/WebSearchMenu.h"

#include <orv/XAction.h>
#include <orv/XFileNotices.h>
#include <orv/XMenu.h>
#include <orv/XTools.h>

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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

namespace {

QString userList()
{
    return orv::XTools::get_absolute_config_file_path(QStringLiteral("search_machines.txt"))
        .absoluteFilePath();
}

// The number of entries the context menu shows for the list on disk now.
int menuEntries()
{
    QWidget owner;
    orv::XMenu menu(&owner);
    orvFinder::web_search_submenu(QStringLiteral("Web Search"))(menu, QStringLiteral("qt"));
    return menu.actions().size() == 1 && menu.actions().front()->menu()
        ? menu.actions().front()->menu()->actions().size()
        : -1;
}

// Entries of one line each, every line lineBytes long with its line end.
QByteArray listOf(int entries, int lineBytes)
{
    QByteArray bytes;
    for (int i = 0; i < entries; ++i) {
        QByteArray line = "Machine " + QByteArray::number(i) + ", https://m"
            + QByteArray::number(i) + ".example/?q=$&pad=";
        line.append(QByteArray(std::max(0, lineBytes - 1 - line.size()), 'x')).append('\n');
        bytes += line;
    }
    return bytes;
}

// The log lines under a prefix of one step, on a logger started for the step.
std::vector<std::string> logOf(const std::function<void()> &step, const QString &prefix)
{
    orvtest::LogCapture capture;
    EXPECT_TRUE(capture.started);
    step();
    return capture.stop(prefix);
}

// A list in the user's place, as the menu shows it.
struct ListRow
{
    const char *name;
    std::function<bool(const QString &)> make;
    int entries; // what the menu shows; 0 for the built-in list
    const char *why; // the reason said for a list refused
};

// Each row a list of its own: a list that is read shows its entries without a word; one refused
// gives the built-in list, is said once in the log and the "Damaged files" box, and kept aside.
void expectMenus(const std::vector<ListRow> &rows)
{
    QFile::remove(userList());
    const int builtIn = menuEntries(); // the built-in list, which also becomes the user's copy
    ASSERT_GT(builtIn, 1);
    for (const ListRow &row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(userList());
        QFile::remove(userList() + ".bad");
        orv::XFileNotices::reset();
        ASSERT_TRUE(row.make(userList()));
        const qint64 size = QFileInfo(userList()).size();

        int shown = -1;
        const std::vector<std::string> refused =
            logOf([&] { shown = menuEntries(); },
                  "XSearchMachines::get_search_machines, <<<" + userList() + ">>> ");
        const QString told = orv::XFileNotices::setAsideText();
        if (row.entries > 0) {
            EXPECT_EQ(shown, row.entries);
            EXPECT_TRUE(refused.empty());
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
            EXPECT_FALSE(QFile::exists(userList() + ".bad"));
            continue;
        }
        EXPECT_EQ(shown, builtIn) << "the built-in list instead";
        EXPECT_EQ(refused.size(), 1u);
        if (refused.size() != 1u)
            continue; // the next row is a list of its own
        EXPECT_NE(refused.front().find(std::string(row.why) + ": the built-in list is used"),
                  std::string::npos)
            << refused.front();
        EXPECT_TRUE(
            told.contains(userList() + "\n    " + row.why + ": kept as " + userList() + ".bad"))
            << told.toStdString();
        EXPECT_EQ(QFileInfo(userList() + ".bad").size(), size) << "the user's list is kept aside";
        // The place holds the built-in list now, which the next menu reads without a word.
        EXPECT_TRUE(logOf([&] { EXPECT_EQ(menuEntries(), builtIn); },
                          "XSearchMachines::get_search_machines, <<<")
                        .empty());
    }
    QFile::remove(userList());
    QFile::remove(userList() + ".bad");
    orv::XFileNotices::reset();
}

std::function<bool(const QString &)> bytes(const QByteArray &content)
{
    return [content](const QString &p) {
        return orvtest::writeBytes(p, content);
    };
}

} // namespace

TEST(WebSearchMenu, AListBeyondTheBoundsGivesWayToTheBuiltInOne)
{
    expectMenus({
        // The largest list that is read: 256 entries in exactly 1 MiB.
        {"1 MiB, 256 entries", bytes(listOf(256, 4096)), 1 + 256, ""},
        {"257 entries", bytes(listOf(257, 64)), 0, "holds 257 entries, more than 256"},
        {"1 MiB and one byte", bytes(listOf(256, 4096) + "\n"), 0,
         "holds 1.048.577 bytes, more than 1.048.576"},
        // Real entries, then a sparse tail to 100 MB: read whole, it would be millions of entries.
        {"100 MB",
         [](const QString &p) {
             return orvtest::writeBytes(p, listOf(40000, 50))
                 && orvtest::makeSparseFile(p, 100LL * 1000 * 1000);
         },
         0, "holds 100.000.000 bytes, more than 1.048.576"},
    });
}

TEST(WebSearchMenu, ADamagedListGivesWayToTheBuiltInOne)
{
    const QByteArray entry = "Mine, https://mine.example/?q=$\n";
    const std::vector<orvtest::DamagedFile> forms = orvtest::damagedForms(entry);
    const auto form = [&](const std::string &name) {
        for (const orvtest::DamagedFile &f : forms) {
            if (f.name == name)
                return f.make;
        }
        return std::function<bool(const QString &)>();
    };
    expectMenus({
        {"empty", form("empty"), 0, "is empty"},
        {"random bytes", form("random bytes"), 0, "holds bytes that are not text"},
        // Entries, then the zeros a crash leaves in the last block of a file.
        {"a tail of zeros", bytes(listOf(3, 64) + QByteArray(4096, '\0')), 0,
         "holds bytes that are not text"},
        {"a control byte past the first block", bytes(listOf(40, 64) + "\x1b[0m\n"), 0,
         "holds bytes that are not text"},
        {"comments and blank lines only", bytes("# none\n\n   \n# Mine, https://m.example/$\n"), 0,
         "holds no line that reads as a search entry"},
        {"separators and lines without a comma", bytes("----\nno comma\n, https://x.example/\n"), 0,
         "holds no line that reads as a search entry"},
        // Still a list: one entry among the rest, a title in Latin-1, tabs and Windows line ends.
        {"one entry among the rest", bytes("# mine\n----\nno comma\n" + entry), 1 + 2, ""},
        {"Latin-1, tabs and CR LF", bytes("M\xfcller,\thttps://m.example/?q=$\r\n"), 1 + 1, ""},
    });
}
