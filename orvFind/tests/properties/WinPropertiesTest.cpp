// The properties window: the remembered choice of checksums, the computation with its progress,
// cancel, the automatic start for small files, the clipboard text, and a close while workers run.
#include "EventLoopWait.h"
#include "TestDir.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/properties/WinProperties.h"

#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XLineEdit.h>
#include <orv/XNode.h>
#include <orv/XProgressBar.h>

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

using orvFinder::WinProperties;

namespace {

// The configuration's automatic start is switched off unless a test asks for it.
class Properties : public ::testing::Test
{
protected:
    // winFinderConfig is a global that outlives a test, so it is saved here and put back in
    // TearDown; otherwise a test that turns the automatic start on would change the tests after
    // it.
    void SetUp() override
    {
        saved = winFinderConfig;
        winFinderConfig.flagPropAutoLoad = false;
    }
    void TearDown() override { winFinderConfig = saved; }

    // The caller owns the returned window. Tests that destroy it themselves wrap it in a
    // unique_ptr; the test that closes the window holds a QPointer, because there the window
    // deletes itself.
    WinProperties *open(orv::XNode *node)
    {
        auto *win = new WinProperties();
        win->setup(node, true);
        return win;
    }
    // The check boxes in row order: MD5, SHA1, SHA256.
    static QList<orv::XCheckBox *> checks(WinProperties *win)
    {
        // The tests address the boxes by index, so a box added or moved in the window shifts the
        // meaning of [0], [1] and [2].
        return win->findChildren<orv::XCheckBox *>();
    }
    // Creates a file of the given length without writing its content. The checks are EXPECT and
    // not ASSERT because a fatal assertion can only be used in a function that returns void.
    QString sized(const char *name, qint64 size)
    {
        const QString path = dir.createFile(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.resize(size));
        return path;
    }
    // Both conditions are needed: after a cancel the timer is off at once while workers may still
    // be winding down, so the timer alone would report idle too early.
    static bool waitIdle(WinProperties *win, int ms = 30000)
    {
        return orvtest::waitFor([win] { return !win->isCalculating() && !win->isTimerActive(); },
                                ms);
    }

    WinFinderConfig saved;
    orvtest::TestDir dir;
    // Passed to each window the tests open. Being a member of the fixture, it outlives windows
    // held in a test body, and it is new for every test, so no choice leaks from one test to the
    // next.
    orv::XNode node;
};

} // namespace

TEST_F(Properties, OnlyMd5AtFirstAndTheChoiceIsRemembered)
{
    std::unique_ptr<WinProperties> win(open(&node));
    ASSERT_EQ(checks(win.get()).size(), 3);
    EXPECT_TRUE(checks(win.get())[0]->isChecked());
    EXPECT_FALSE(checks(win.get())[1]->isChecked());
    EXPECT_FALSE(checks(win.get())[2]->isChecked());
    // Box 1 is SHA1, which was off, so this click turns it on and has to reach the enabled flag of
    // its worker at once.
    checks(win.get())[1]->click();
    EXPECT_TRUE(win->threadSha1.flagEnabled.load());
    // The first window is destroyed before the second is opened; the node is what the two have in
    // common.
    win.reset();
    std::unique_ptr<WinProperties> again(open(&node));
    EXPECT_TRUE(checks(again.get())[1]->isChecked());
    EXPECT_TRUE(again->threadSha1.flagEnabled.load());
}

// Every icon button of the window finds its picture among the compiled-in resources and draws
// something at its size.
TEST_F(Properties, ButtonsShowTheirIcons)
{
    std::unique_ptr<WinProperties> win(open(&node));
    // Collected only for the failure message, which then lists the texts that do exist.
    QStringList seen;
    for (orv::XButton *button : win->findChildren<orv::XButton *>())
        seen << button->text();
    for (const char *text : {"Calculate checksum", "Copy all", "Copy"}) {
        SCOPED_TRACE(text);
        int found = 0;
        for (orv::XButton *button : win->findChildren<orv::XButton *>()) {
            // Compares the whole text, so the search for "Copy" does not also count "Copy all".
            if (button->text() != QLatin1String(text))
                continue;
            ++found;
            ASSERT_FALSE(button->icon().isNull());
            EXPECT_EQ(button->iconSize(), QSize(16, 16));
            // An icon that is not null can still render as nothing, so the picture is drawn and
            // its pixels are examined.
            const QImage image = button->icon().pixmap(16, 16).toImage();
            bool drawn = false;
            // Both loops stop at the first pixel that is not fully transparent.
            for (int y = 0; y < image.height() && !drawn; ++y)
                for (int x = 0; x < image.width() && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) != 0;
            EXPECT_TRUE(drawn);
        }
        // Without this count a missing button would pass unnoticed, since the checks in the loop
        // would never run.
        EXPECT_GT(found, 0) << seen.join(", ").toStdString();
    }
}

TEST_F(Properties, UncheckingEmptiesTheResultAndNothingChosenStartsNothing)
{
    std::unique_ptr<WinProperties> win(open(&node));
    // Any text serves as a result here. MD5 is the one box checked at first, so the click below
    // unchecks it and leaves nothing chosen for on_calc_all.
    win->lineMd5->setText(QStringLiteral("ABC"));
    checks(win.get())[0]->click();
    EXPECT_TRUE(win->lineMd5->text().isEmpty());
    win->set_file(QFileInfo(sized("a.bin", 10)));
    win->on_calc_all();
    EXPECT_FALSE(win->isTimerActive());
    EXPECT_FALSE(win->isCalculating());
    EXPECT_TRUE(win->progressBar->isHidden());
}

TEST_F(Properties, ComputesTheChosenChecksums)
{
    const QByteArray data(200000, 'z');
    const QString path = dir.createFile(QStringLiteral("d.bin"), data);
    std::unique_ptr<WinProperties> win(open(&node));
    // Adds SHA256 to the MD5 that is on by default; SHA1 stays off, so its field has to remain
    // empty.
    checks(win.get())[2]->click();
    win->set_file(QFileInfo(path));
    win->on_calc_all();
    // Checked before any event is processed: the timer and the progress bar are started inside
    // on_calc_all itself.
    EXPECT_TRUE(win->isTimerActive());
    EXPECT_FALSE(win->progressBar->isHidden());
    ASSERT_TRUE(waitIdle(win.get()));
    auto hex = [&](QCryptographicHash::Algorithm a) {
        return QString::fromLatin1(QCryptographicHash::hash(data, a).toHex().toUpper());
    };
    EXPECT_EQ(win->lineMd5->text(), hex(QCryptographicHash::Md5));
    EXPECT_TRUE(win->lineSha1->text().isEmpty());
    EXPECT_EQ(win->lineSha256->text(), hex(QCryptographicHash::Sha256));
    EXPECT_TRUE(win->progressBar->isHidden());

    // The clipboard text: names end in one column, the digests as shown.
    const QString text = win->description();
    // The names are right-aligned to the six characters of SHA256, so MD5 gets three spaces in
    // front.
    EXPECT_TRUE(text.contains(QStringLiteral("\n   MD5: ") + hex(QCryptographicHash::Md5) + "\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nSHA256: ") + hex(QCryptographicHash::Sha256)));
    EXPECT_FALSE(text.contains(QStringLiteral("SHA1")));
}

TEST_F(Properties, ASecondClickCancelsAndTheFieldsStayEmpty)
{
    const QString path = sized("big.bin", qint64(1) << 31);
    std::unique_ptr<WinProperties> win(open(&node));
    checks(win.get())[2]->click();
    win->set_file(QFileInfo(path));
    win->on_calc_all();
    // The same slot starts and cancels: called while the first computation is still going, it
    // stops that one. The 2 GiB file keeps the workers busy long enough for this.
    win->on_calc_all();
    EXPECT_FALSE(win->isTimerActive());
    EXPECT_TRUE(win->progressBar->isHidden());
    // The timer is already off, so this wait is for the workers, which need a moment to notice the
    // cancel.
    ASSERT_TRUE(waitIdle(win.get(), 10000));
    EXPECT_TRUE(win->lineMd5->text().isEmpty());
    EXPECT_TRUE(win->lineSha256->text().isEmpty());
    EXPECT_TRUE(win->threadSha256.checkSum.is_cancelled());
    // A new start after the cancel computes again.
    checks(win.get())[2]->click();
    // The click above unchecks SHA256 again, so this run computes MD5 alone, on three bytes.
    win->set_file(QFileInfo(sized("small.bin", 3)));
    win->on_calc_all();
    ASSERT_TRUE(waitIdle(win.get()));
    // An MD5 digest has 16 bytes, which makes 32 hexadecimal digits.
    EXPECT_EQ(win->lineMd5->text().size(), 32);
}

TEST_F(Properties, SmallFilesAreCheckedOnOpening)
{
    winFinderConfig.flagPropAutoLoad = true;
    // The limit counts in millions of bytes and includes its end: with 5, a file of 5000000 bytes
    // starts by itself and one of 5000001 does not.
    winFinderConfig.max_file_size_auto_calc_checksums = 5;
    struct Case
    {
        qint64 size;
        bool starts;
    };
    for (const Case &c : {Case {5000000, true}, Case {5000001, false}}) {
        SCOPED_TRACE(c.size);
        std::unique_ptr<WinProperties> win(open(&node));
        win->set_file(QFileInfo(sized(c.starts ? "five.bin" : "more.bin", c.size)));
        // Read straight after set_file, which has to start the computation without a call to
        // on_calc_all.
        EXPECT_EQ(win->isTimerActive(), c.starts);
        ASSERT_TRUE(waitIdle(win.get()));
        EXPECT_EQ(win->lineMd5->text().isEmpty(), !c.starts);
    }
}

TEST_F(Properties, DescriptionOfAFile)
{
    std::unique_ptr<WinProperties> win(open(&node));
    const QString path = sized("m.bin", 1500000);
    win->set_file(QFileInfo(path));
    // Sizes use decimal units: 1500000 bytes are 1.50 MB, not the 1.43 that division by 1024 twice
    // would give.
    EXPECT_EQ(win->lineSize->text(), QStringLiteral("1.50 MB"));
    const QString text = win->description();
    EXPECT_TRUE(text.startsWith(QFileInfo(path).absoluteFilePath() + "\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("\n1.50 MB - 1.500.000 bytes\n")))
        << text.toStdString();
    // The path lies in the test folder but no file was created there.
    win->set_file(QFileInfo(dir.file(QStringLiteral("gone"))));
    EXPECT_TRUE(win->description().isEmpty()) << "a missing file copies nothing";
}

TEST_F(Properties, ClosedWhileWorkersRunItIsDeletedAfterTheLastHasFinished)
{
    const QString path = sized("big.bin", qint64(1) << 31);
    // A QPointer turns null when its object is destroyed, which is how the test sees the moment of
    // deletion.
    QPointer<WinProperties> win(open(&node));
    win->show();
    win->set_file(QFileInfo(path));
    win->on_calc_all();
    ASSERT_TRUE(win->isCalculating());
    win->close();
    // Delivers pending deferred deletions right away. Plain event processing outside a running
    // event loop leaves them waiting, so without this line the next check would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(win.isNull()) << "its workers still run";
    EXPECT_FALSE(win->isTimerActive()) << "closing cancels";
    EXPECT_TRUE(node.getCreateNode(QStringLiteral("CHECKSUMS"), QString(), nullptr) != nullptr);
    // The deferred deletions have to be delivered in each poll, because the window may ask for its
    // deletion only once its last worker has reported.
    ASSERT_TRUE(orvtest::waitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return win.isNull();
        },
        10000));
}

TEST_F(Properties, TitleAndName)
{
    std::unique_ptr<WinProperties> win(open(&node));
    win->set_title(QFileInfo(QStringLiteral("/x/y/report.txt")));
    EXPECT_EQ(win->title(), QStringLiteral("report.txt"));
    win->setName(QStringLiteral("p1"));
    EXPECT_EQ(win->toString(), QStringLiteral("WinProperties@p1"));
    EXPECT_EQ(win->tray_prefix(), QStringLiteral("Properties"));
}
