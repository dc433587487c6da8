/*
 * Checks two abilities that widgets share: setting their text from whichever thread, and reporting
 * files dropped on a line edit. Text set on the GUI thread shows at once, while text from a worker
 * is queued and appears when the GUI thread next handles events. For drops, the tests build Qt's
 * drag-enter and drop events by hand, send them to the edit, and compare what its four listener
 * lists received. A drag-enter event has to precede its drop, and the accepted action is a copy.
 */
#include "WindowsFixture.h"

#include "QtPrinters.h"

#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XStatusBar.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using orvtest::WindowsTest;

namespace {

// Runs fn in a thread of its own and blocks until it has ended. The references that fn captures
// therefore stay valid, and the GUI thread handles no events meanwhile, so whatever fn queues for
// it is still pending on return.
void runInWorker(const std::function<void()> &fn)
{
    std::unique_ptr<QThread> worker(QThread::create(fn));
    worker->start();
    worker->wait();
}

// What the four lists of a line edit received.
struct Drops
{
    // The listeners keep a pointer to this object, so it must stay where it is, neither moved nor
    // destroyed, as long as drops can reach the edit.
    explicit Drops(orv::XLineEdit &edit)
    {
        edit.listenerDroppedFile += [this](const QString &p) {
            // Appends, so the length also tells how often this listener was called.
            first.push_back(p);
        };
        edit.listenerDroppedFiles += [this](const std::vector<QString> &p) {
            // Replaces the earlier content; the value is that of the last drop.
            all = p;
        };
        edit.listenerDroppedFileInfo += [this](const QFileInfo &f) {
            firstInfo = f;
        };
        edit.listenerDroppedFileInfos += [this](const std::vector<QFileInfo> &f) {
            infos = f.size();
        };
    }
    std::vector<QString> first;
    std::vector<QString> all;
    QFileInfo firstInfo;
    std::size_t infos = 0;
};

} // namespace

using StringSetterTest = WindowsTest;

TEST_F(StringSetterTest, TextsOnTheGuiThreadAndFromWorkers)
{
    orv::XLabel label(QStringLiteral("old"));
    orv::XButton button;
    orv::XLineEdit edit;
    orv::XStatusBar status;
    label.setString(QStringLiteral(" label "));
    button.setString(QStringLiteral("button"));
    edit.setString(QStringLiteral("  edit\t"));
    status.setString(QStringLiteral("status"));
    EXPECT_EQ(label.getString(), " label ") << "a label keeps its blanks";
    EXPECT_EQ(button.getString(), "button");
    // getString() of a line edit trims blanks and tabs at both ends; the qualified QLineEdit call
    // below reads the text as it was stored.
    EXPECT_EQ(edit.getString(), "edit");
    EXPECT_EQ(edit.QLineEdit::text(), "  edit\t");
    EXPECT_EQ(status.getString(), "status");

    std::string before;
    // The label is read in the worker right after the call and still shows " label ": the GUI
    // thread is blocked in wait(), so the new text cannot have arrived.
    runInWorker([&] {
        label.setString(QStringLiteral("from a worker"));
        before = label.text().toStdString();
    });
    EXPECT_EQ(before, " label ");
    // Runs the event loop until the queued text is applied.
    EXPECT_TRUE(orvtest::processUntil([&] { return label.getString() == "from a worker"; }));

    // A widget destroyed before the queued text arrives is left alone.
    auto doomed = std::make_unique<orv::XLabel>();
    // The worker has finished before reset(), so the raw pointer is valid while it is used; only
    // the queued text outlasts the label.
    orv::XLabel *raw = doomed.get();
    runInWorker([raw] { raw->setString(QStringLiteral("too late")); });
    doomed.reset();
    // Gives the late text time to arrive. There is nothing to compare; the test passes if handling
    // the events does no harm.
    orvtest::processFor(30);

    // A setter that was given no widget takes the text without effect and reads back empty.
    orv::StringSetter<orv::XLabel> unbound;
    unbound.setString(QStringLiteral("x"));
    EXPECT_EQ(unbound.getString(), "");
}

using DropperTest = WindowsTest;

TEST_F(DropperTest, DropsAreCopiesOfLocalFilesOnly)
{
    QTemporaryDir dir;
    // No files are created under these names; the drop is judged by its URLs alone. The blank in
    // the second name has to survive the way through the URL.
    const QString a = dir.filePath(QStringLiteral("a.txt"));
    const QString b = dir.filePath(QStringLiteral("b b.txt"));
    std::vector<QUrl> many;
    for (int i = 0; i < 500; ++i)
        many.push_back(QUrl::fromLocalFile(dir.filePath(QStringLiteral("f%1").arg(i))));

    // The drop's content and modifier keys, with the verdict and the paths that must come out, in
    // the order of the URLs.
    struct Case
    {
        const char *what;
        std::vector<QUrl> urls; // empty: plain text only
        Qt::KeyboardModifiers modifiers;
        bool accepted;
        std::vector<QString> paths;
    };
    // Web links are filtered out singly: the first case holds three URLs and yields two paths.
    // When no local path is left, the drop is refused.
    const Case cases[] = {
        {"two files and a web link",
         {QUrl::fromLocalFile(a), QUrl(QStringLiteral("https://example.org/x")),
          QUrl::fromLocalFile(b)},
         Qt::NoModifier,
         true,
         {a, b}},
        {"shift-drag: still a copy", {QUrl::fromLocalFile(a)}, Qt::ShiftModifier, true, {a}},
        {"blanks round the path",
         {QUrl::fromLocalFile(QStringLiteral("  ") + a + "  ")},
         Qt::NoModifier,
         true,
         {a}},
        {"a web link only",
         {QUrl(QStringLiteral("https://example.org/"))},
         Qt::NoModifier,
         false,
         {}},
        {"plain text", {}, Qt::NoModifier, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new edit and a new recorder for each case, so nothing is carried over from the one
        // before.
        orv::XLineEdit edit;
        EXPECT_TRUE(edit.acceptDrops());
        Drops drops(edit);
        QMimeData data;
        if (c.urls.empty())
            data.setText(QStringLiteral("some text"));
        else
            data.setUrls(QList<QUrl>(c.urls.begin(), c.urls.end()));

        // Offers both copy and move; with Shift held Qt would normally propose a move, so the copy
        // expected below is the edit's own choice.
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              c.modifiers);
        QCoreApplication::sendEvent(&edit, &enter);
        EXPECT_TRUE(enter.isAccepted()) << "every drag is welcome as it enters";
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);

        QDropEvent drop(QPointF(1, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        c.modifiers);
        // Clears the flag first, so that an accepted drop can only be the result of the handling.
        drop.setAccepted(false);
        QCoreApplication::sendEvent(&edit, &drop);
        EXPECT_EQ(drop.isAccepted(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        }
        // Both list forms carry every local path, while the single-file forms get just the first
        // one.
        EXPECT_EQ(drops.all, c.paths);
        EXPECT_EQ(drops.infos, c.paths.size());
        if (c.paths.empty()) {
            EXPECT_TRUE(drops.first.empty());
        } else {
            EXPECT_EQ(drops.first, std::vector<QString> {c.paths.front()});
            EXPECT_EQ(drops.firstInfo.absoluteFilePath(), c.paths.front());
        }
        EXPECT_EQ(edit.QLineEdit::text(), "") << "nothing dropped into the text";
    }

    // A drop of 500 files arrives as one list, and the single-file listener is still called once.
    orv::XLineEdit edit;
    Drops drops(edit);
    QMimeData data;
    data.setUrls(QList<QUrl>(many.begin(), many.end()));
    // Qt delivers a drop only after its drag entered.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &enter);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drops.all.size(), 500u);
    EXPECT_EQ(drops.first.size(), 1u);
}
