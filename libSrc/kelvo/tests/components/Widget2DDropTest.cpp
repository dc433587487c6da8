/*
 * Sends synthetic Qt events to the 2-D widget and to other widgets that take dropped files, and
 * checks geometry, repaints and what the listeners hear of a drop. The helper drop plays a whole
 * drag, from enter over move to drop, straight into the target through sendEvent, so the handlers
 * have run by the time it returns. The drop tests let the listeners write into local vectors and
 * compare content and order afterwards.
 */
#include "GuiTestSupport.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/XLineEdit.h>
#include <orv/XListView.h>
#include <orv/XWidget2D.h>

#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A 2-D widget that counts its resizes and paints.
class Canvas : public orv::XWidget2D
{
public:
    // Keeps the reported sizes in order, so a test can wait for the first entry and then compare
    // the last one.
    void on_resize(const QSizeF &size) override { sizes.push_back(size); }
    std::vector<QSizeF> sizes;
};

// A drop of the data on the widget, as a file manager sends it; whether it was accepted.
bool drop(QWidget *w, QMimeData *data)
{
    // Copy and move are both on offer, so a later choice of copy is the widget's own and not
    // forced by the sender.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "every drag is welcome as it enters";
    // Shift commonly asks for a move, so the widget has to settle on copy against the user's
    // modifier key.
    QDragMoveEvent move(QPoint(2, 2), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                        Qt::ShiftModifier);
    QCoreApplication::sendEvent(w, &move);
    EXPECT_EQ(move.dropAction(), Qt::CopyAction) << "a drag over the widget is a copy";
    QDropEvent event(QPointF(1, 1), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                     Qt::NoModifier);
    // Cleared before sending, so the returned flag is true only if a handler accepts the drop.
    event.setAccepted(false);
    QCoreApplication::sendEvent(w, &event);
    EXPECT_NE(event.dropAction(), Qt::MoveAction) << "files dropped are never moved";
    return event.isAccepted();
}

} // namespace

TEST(XWidget2D, PositionsFromTheCentreAndResizes)
{
    // The origin lies in the middle and y grows upwards. For 101 by 51 the integer halves are 50
    // and 25, so the top left corner gives (0 - 50, 25 - 0) = (-50, 25) and the pixel (50, 25)
    // gives (0, 0).
    EXPECT_EQ(orv::XWidget2D::fromCenter(QPoint(0, 0), QSize(101, 51)), QPoint(-50, 25));
    EXPECT_EQ(orv::XWidget2D::fromCenter(QPoint(50, 25), QSize(101, 51)), QPoint(0, 0));
    Canvas canvas;
    EXPECT_EQ(canvas.toString(), "XWidget2D");
    EXPECT_TRUE(canvas.hasMouseTracking());
    EXPECT_TRUE(canvas.acceptDrops());
    canvas.resize(101, 51);
    canvas.show();
    // The size may arrive only once events are processed. The test stops here if none came,
    // because back() needs a vector that is not empty.
    ASSERT_TRUE(orvtest::processUntil([&] { return !canvas.sizes.empty(); }));
    EXPECT_EQ(canvas.sizes.back(), QSizeF(101, 51));
    QCursor::setPos(canvas.mapToGlobal(QPoint(0, 0)));
    // Where the platform moves the cursor, the widget reads it from there.
    if (QCursor::pos() == canvas.mapToGlobal(QPoint(0, 0))) {
        EXPECT_EQ(canvas.current_mouse_pos_from_center(), QPoint(-50, 25));
    }
}

TEST(XWidget2D, RepaintsAskedFromWorkersStopWithTheWidget)
{
    auto canvas = std::make_unique<Canvas>();
    orv::XWidget2D *raw = canvas.get();
    // The raw pointer stays valid in the worker because the test waits for the thread to end
    // before it destroys the canvas.
    std::unique_ptr<QThread> worker(QThread::create([raw] { raw->updateWidget2D(); }));
    worker->start();
    worker->wait();
    // A repaint that the worker left queued for this thread is still pending when the widget goes.
    // Processing events afterwards gives such a call the time to run, and it must not reach the
    // deleted widget.
    canvas.reset();
    orvtest::processFor(50);
}

TEST(XDropperFiles, LocalFilesOnlyInOrder)
{
    orvtest::TestDir dir;
    const QString a = dir.createFile("a.txt");
    const QString b = dir.createFile("b c.txt");
    Canvas canvas;
    std::vector<std::string> heard;
    // All four listeners write into one list, so the comparison below also checks their order
    // among each other.
    canvas.listenerDroppedFile += [&](const QString &p) {
        heard.push_back("file " + p.toStdString());
    };
    canvas.listenerDroppedFiles += [&](const std::vector<QString> &p) {
        heard.push_back("files " + std::to_string(p.size()));
    };
    canvas.listenerDroppedFileInfo += [&](const QFileInfo &f) {
        heard.push_back("info " + f.fileName().toStdString());
    };
    canvas.listenerDroppedFileInfos += [&](const std::vector<QFileInfo> &f) {
        heard.push_back("infos " + std::to_string(f.size()));
    };
    {
        SCOPED_TRACE("two files and a web link");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(a), QUrl(QStringLiteral("https://example.org/x")),
                      QUrl::fromLocalFile(b)});
        EXPECT_TRUE(drop(&canvas, &data));
        // The web link is left out, so the plural listeners hear 2 and not 3. The single listeners
        // hear the first file alone, and both path listeners come before the two for QFileInfo.
        EXPECT_EQ(heard,
                  (std::vector<std::string> {"file " + a.toStdString(), "files 2", "info a.txt",
                                             "infos 2"}));
    }
    heard.clear();
    {
        SCOPED_TRACE("a web link alone");
        QMimeData data;
        data.setUrls({QUrl(QStringLiteral("https://example.org/x"))});
        EXPECT_FALSE(drop(&canvas, &data)) << "nothing to take";
        EXPECT_TRUE(heard.empty());
    }
    {
        SCOPED_TRACE("plain text");
        QMimeData data;
        data.setText(QStringLiteral("words"));
        EXPECT_FALSE(drop(&canvas, &data));
        EXPECT_TRUE(heard.empty());
    }
    {
        SCOPED_TRACE("blanks round a path");
        QMimeData data;
        // Two blanks in front and one behind have to be gone when the listener hears the path. The
        // first entry is again that of the single path listener.
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("  ") + a + QStringLiteral(" "))});
        EXPECT_TRUE(drop(&canvas, &data));
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front(), "file " + a.toStdString());
    }
}

// The widgets that share the mix-in's handlers take a dropped file the same way.
TEST(XDropperFiles, EachForwardingWidgetTakesTheFile)
{
    orvtest::TestDir dir;
    const QString a = dir.createFile("a.txt");
    // target: where Qt delivers the events; an item view takes them on its viewport.
    const auto check = [&a](const char *what, auto &widget, QWidget *target) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(widget.acceptDrops());
        std::vector<QString> heard;
        widget.listenerDroppedFile += [&](const QString &p) {
            heard.push_back(p);
        };
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(a)});
        EXPECT_TRUE(drop(target, &data));
        EXPECT_EQ(heard, std::vector<QString> {a});
    };
    Canvas canvas;
    check("2-D widget", canvas, &canvas);
    orv::XLineEdit edit;
    check("line edit", edit, &edit);
    orv::XListView list;
    check("list view", list, list.viewport());
}
