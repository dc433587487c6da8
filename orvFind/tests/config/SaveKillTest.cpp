/*
 * Kills a saving child process at random moments and checks that the file it leaves still reads as
 * one whole state. Each kind pairs the child's first argument with a reader that takes n from the
 * file's text and checks it against a count or length derived from n. The state found after one
 * kill is where the next child goes on, so one file lives through the rounds.
 */
#include "QtPrinters.h"
#include "TestDir.h"

#include "gui/config/Bookmarks.h"
#include "prog/GModel.h"

#include <orv/Replacer.h>
#include <orv/XNode.h>
#include <orv/XTree.h>

#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <random>

namespace {

// The state a file holds: -1 when it is damaged, 0 when there is none yet.
using StateReader = std::function<long(const QString &path)>;

long bookmarksState(const QString &path)
{
    if (!QFileInfo::exists(path))
        return 0;
    orv::XTree tree;
    if (!Bookmarks::load(tree, path) || QFileInfo::exists(path + ".bad"))
        return -1;
    const std::vector<Bookmark> list = Bookmarks::from_tree(tree);
    if (list.empty())
        return -1;
    // "state 73" gives 73 after its six leading characters, and 73 % 50 + 1 = 24 bookmarks must be
    // there; a list cut short fails this.
    const long n = list.front().title.mid(6).toLong();
    return long(list.size()) == n % 50 + 1 ? n : -1;
}

long configState(const QString &path)
{
    if (!QFileInfo::exists(path))
        return 0;
    std::unique_ptr<orv::XNode> root(orv::XNode::parseFile(path));
    const orv::XNode *cfg = root ? root->query("orvFind/Application/Config") : nullptr;
    if (!cfg)
        return -1;
    const long n = long(cfg->getUInt("fontSize", 0));
    // The folder's length vouches for the number: state 100 needs 100 % 97 = 3 characters.
    return cfg->getBase64String("startFolder", QString()).size() == n % 97 ? n : -1;
}

long openWithState(const QString &path)
{
    if (!QFileInfo::exists(path))
        return 0;
    std::unique_ptr<orvFinder::GNode> root(orvFinder::GModel::load_from_xml_file(QFileInfo(path)));
    if (!root || root->count() == 0)
        return -1;
    const QString first = std::get<orvFinder::OpenWith>(root->child_at(0)->data).name;
    // "state-45-0" gives 45 as its second part, which needs 45 % 20 + 1 = 6 entries.
    const long n = first.section('-', 1, 1).toLong();
    return root->count() == n % 20 + 1 ? n : -1;
}

struct Saver
{
    // Must be a word the child knows, since it takes anything but "bookmarks" and "config" as the
    // open-with list. It also names the file and the test.
    const char *kind;
    StateReader state;
};

void PrintTo(const Saver &saver, std::ostream *os)
{
    *os << saver.kind;
}

class SaveKill : public testing::TestWithParam<Saver>
{
};

int killCount()
{
    const int n = orv::getEnv("ORV_SAVE_KILLS").toInt();
    return n > 0 ? n : ORV_SAVE_KILLS_DEFAULT;
}

} // namespace

// A saver killed at random moments leaves the state it last reported or the next one, never a
// damaged file.
TEST_P(SaveKill, FileHoldsTheLastReportedStateOrTheNext)
{
    const Saver &saver = GetParam();
    orvtest::TestDir dir;
    const QString path = dir.file(QString(saver.kind) + ".file");
    const unsigned seed = unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, 40);
    const int kills = killCount();
    int damaged = 0;
    long state = 0;
    for (int k = 0; k < kills; ++k) {
        QProcess child;
        child.start(ORV_SAVE_LOOP, {saver.kind, path, QString::number(state + 1)});
        ASSERT_TRUE(child.waitForStarted(10000));
        QThread::msleep(unsigned(delay(random)));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        // Stays at the old state when the child dies before its first report.
        long reported = state;
        for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
            if (line.startsWith("saved "))
                reported = line.mid(6).toLong();
        }
        const long found = saver.state(path);
        // The child reports each save before it starts the next, so at most one finished save can
        // be unreported: after "saved 7" the file may hold 7 or 8.
        if (found != reported && found != reported + 1) {
            ++damaged;
            ADD_FAILURE() << saver.kind << ": kill " << k << " (seed " << seed << ") found state "
                          << found << ", last reported " << reported;
            break;
        }
        state = found;
    }
    std::cout << saver.kind << ": seed " << seed << ", " << kills << " kills, " << damaged
              << " damaged files, last state " << state << std::endl;
    EXPECT_EQ(damaged, 0);
}

INSTANTIATE_TEST_SUITE_P(Savers, SaveKill,
                         testing::Values(Saver {"bookmarks", bookmarksState},
                                         Saver {"config", configState},
                                         Saver {"openwith", openWithState}),
                         [](const testing::TestParamInfo<Saver> &info) {
                             return std::string(info.param.kind);
                         });
