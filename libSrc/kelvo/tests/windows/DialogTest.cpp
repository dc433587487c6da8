/*
 * Checks how a dialog ends and what its ending leaves behind: the result given to the listeners,
 * the clean-up hook and the bounds stored in its node. The table test ends a shown dialog
 * directly, while another lets a timer answer a blocking call. The rest covers a dialog without a
 * node, the window flags and the content panel's layout.
 */
#include "WindowsFixture.h"

#include "QtPrinters.h"

#include <orv/XDialog.h>
#include <orv/XMainPanel.h>

#include <QBoxLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orv::XDialog;
using orvtest::WindowsTest;

namespace {

struct CountingDialog : XDialog
{
    using XDialog::XDialog;
    // Replaces the hook with a counter, since the number of calls differs between the ways of
    // ending.
    void cleanupBeforeFinalClose() override { ++cleanups; }
    int cleanups = 0;
};

} // namespace

using DialogTest = WindowsTest;

TEST_F(DialogTest, OutcomesCleanUpAndBounds)
{
    struct Case
    {
        const char *what;
        void (*end)(XDialog &);
        int finished;
        int accepted;
        int rejected;
        int twice; // clean-ups and close listeners per ending
    };
    // The code 7 is neither Accepted nor Rejected, so only listenerFinished hears of it, and the
    // clean-up runs once instead of twice.
    const Case cases[] = {
        {"accept", [](XDialog &d) { d.accept(); }, QDialog::Accepted, 1, 0, 2},
        {"reject", [](XDialog &d) { d.reject(); }, QDialog::Rejected, 0, 1, 2},
        {"done(7)", [](XDialog &d) { d.done(7); }, 7, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CountingDialog dialog;
        orv::XNode *node = app->getCreateNode(QStringLiteral("Dia"), QString(), nullptr);
        // The node is looked up by the same name in each round, so bounds from an earlier round
        // must not reach this dialog.
        node->removeAttrib(QStringLiteral("bounds"));
        dialog.setNodeWin(node);
        dialog.setBounds(40, 50, 300, 200);
        // Removed once more after setBounds, so the value found at the end must have been written
        // after this point.
        node->removeAttrib(QStringLiteral("bounds"));
        std::vector<int> finished;
        int accepted = 0;
        int rejected = 0;
        int closes = 0;
        dialog.listenerFinished += [&](int r) {
            finished.push_back(r);
        };
        dialog.listenerAccepted += [&] {
            ++accepted;
        };
        dialog.listenerRejected += [&] {
            ++rejected;
        };
        dialog.listenerClose += [&] {
            ++closes;
        };
        dialog.show();
        // The dialog was shown without a nested event loop, so the ending runs right here and the
        // counts are final when it returns.
        c.end(dialog);
        EXPECT_EQ(finished, std::vector<int> {c.finished});
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(rejected, c.rejected);
        EXPECT_EQ(dialog.cleanups, c.twice);
        EXPECT_EQ(closes, c.twice);
        EXPECT_EQ(node->getString(QStringLiteral("bounds"), QString()), "40,50,300,200");
    }
}

TEST_F(DialogTest, WithoutNodeNothingIsWritten)
{
    XDialog dialog;
    dialog.show();
    dialog.accept();
    // This dialog was never given a node, so the name used in the test above must not turn up.
    EXPECT_EQ(app->query(QStringLiteral("Dia")), nullptr);
}

TEST_F(DialogTest, ExecAnsweredFromATimer)
{
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        XDialog dialog;
        // Queued before the blocking call below, because only the event loop inside that call can
        // fire it.
        QTimer::singleShot(0, &dialog, [&] {
            if (accept)
                dialog.accept();
            else
                dialog.reject();
        });
        EXPECT_EQ(dialog.isExecOK(QDialog::Accepted), accept);
    }
}

TEST_F(DialogTest, NoHelpButtonAndAMarginFreePanel)
{
    // The help button is asked for on purpose, to show that the dialog drops the flag.
    XDialog dialog(nullptr, Qt::Dialog | Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(dialog.toString(), "XDialog");
    EXPECT_TRUE(dialog.isDialog());
    EXPECT_FALSE(dialog.isWindow());

    // Called while there is no content panel, which is what the log line checked at the end
    // reports.
    dialog.refreshGUI();
    orv::XMainPanel *panel = dialog.createContentPanel(false);
    auto *layout = qobject_cast<QVBoxLayout *>(dialog.layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(layout->spacing(), 0);
    EXPECT_EQ(layout->itemAt(0)->widget(), panel);
    // The false passed to createContentPanel gives the panel a horizontal layout, while the
    // dialog's own layout is vertical.
    EXPECT_NE(qobject_cast<QHBoxLayout *>(panel->layout()), nullptr);
    const std::vector<std::string> lines = logged("XDialog::refreshGUI");
    EXPECT_EQ(lines, std::vector<std::string> {"XDialog::refreshGUI , panContent == nullptr"});
}
