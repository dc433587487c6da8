/*
 * Checks that the files built into the program under ":/ov" are present and agree with what the
 * code expects. The first test probes icons, pages and images by name and then parses the search
 * list; the second looks in each help page for text made from the search code's own limit, so
 * changing that limit or its format without the pages fails here.
 */
#include "QtPrinters.h"

#include "find/OrvFind.h"

#include <orv/XContentFilter.h>

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Every icon the window asks for exists in both styles, as do the pages and the search list.
TEST(Resources, WindowIconsPagesAndSearchList)
{
    const char *icons[] = {"find",       "find2",    "find3",    "show",        "hide",
                           "close",      "reset",    "brackets", "filter_plus", "filter_plus_green",
                           "filter_dir", "bookmark", "collapse", "expand",      "tree3",
                           "app",        "wheel",    "help",     "window",      "ar_left",
                           "ar_right",   "ar_up",    "root",     "home",        "refresh",
                           "picture",    "minus",    "plus",     "delete",      "edit"};
    for (const char *name : icons) {
        // The checks below are the same for each name, so the trace tells which one failed; EXPECT
        // lets the loop go on and report the rest.
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/ov/icons/%1.svg").arg(name)));
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/ov/icons/dark/%1.svg").arg(name)));
    }
    for (const char *lang : {"en", "de", "ru"}) {
        SCOPED_TRACE(lang);
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/ov/html/index.%1.html").arg(lang)));
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/ov/image/ov-%1.svg").arg(lang)));
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/ov/image/dark/ov-%1.svg").arg(lang)));
    }
    QFile machines(QStringLiteral(":/ov/search/search_machines.txt"));
    ASSERT_TRUE(machines.open(QIODevice::ReadOnly));
    QStringList titles;
    for (const QString &line : QString::fromUtf8(machines.readAll()).split('\n')) {
        // Also drops the empty piece that split leaves after a final newline.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A line without a comma is kept whole, so a line of just "-" becomes " - " in the joined
        // text.
        titles << line.section(',', 0, 0).trimmed();
    }
    EXPECT_EQ(titles.join(' '),
              QStringLiteral("DuckDuck - Google Bing - Yandex - Baidu - MetaGer"));
}

// Where the help explains hits, it names the cap of marks per file as the Hits column shows it.
TEST(Resources, TheHelpNamesTheMarkCap)
{
    const QString capped = orvFinder::hits_text(orv::find::XContentFilter::maxMarksPerFile, true);
    for (const char *lang : {"en", "de", "ru"}) {
        SCOPED_TRACE(lang);
        QFile page(QStringLiteral(":/ov/html/index.%1.html").arg(lang));
        // A page that can't be opened ends the test, leaving later languages unchecked.
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(capped));
    }
}
