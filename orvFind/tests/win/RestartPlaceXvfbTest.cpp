// The real program under a window manager (IceWM, whose task bar takes the screen's bottom and
// holds a tray) at its own scale, with a place kept for its window: it opens with its frame there,
// also after the configuration dialog's restart (OK, then "Yes" to the restart question, clicked
// and pressed as a user does), and a place above the screen's top edge is moved down into the free
// area, not given up. The frame is read from the X server; the buttons are found where a window
// built here, at the same scale and size, has them. A window hidden in the tray comes back with a
// second start.
#include "EventLoopWait.h"
#include "MainWindow.h"
#include "ProgramUser.h"
#include "TestDir.h"
#include "WindowOnScreen.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/config/DiaWinFinderConfig.h"
#include "gui/win/WinFinder.h"

#include <orv/QtToString.h>
#include <orv/XButton.h>
#include <orv/XNode.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The program's "Scaling" in the runs here; this process takes the same before its application
// object exists, so that a window built here is laid out as the program's is.
constexpr const char *scaling = "130";
const bool scaleGiven = qputenv("QT_SCALE_FACTOR", "1.3");

using orvtest::rectText;
using orvtest::screen;

double scale()
{
    return screen()->devicePixelRatio();
}

// Runs xdotool on the display; its output in out. False when it failed.
bool xdo(const QStringList &args, QString *out = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    if (out)
        *out = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The first shown window whose title matches, waiting up to a minute; 0 when none came. A search
// can fail while windows come and go (a window gone between listing and reading its name): it is
// asked again.
xcb_window_t windowNamed(const QString &pattern)
{
    QString ids;
    orvtest::waitFor(
        [&] {
            return xdo({"search", "--onlyvisible", "--name", pattern}, &ids) && !ids.isEmpty();
        },
        60000);
    return xcb_window_t(ids.section('\n', 0, 0).toULong());
}

// A window's inside and its frame (the manager's window around it) as the X server has them, in
// this process's units: screen pixels divided by the scale.
struct Placed
{
    QRect inside;
    QRect frame;
};

Placed placed(xcb_window_t window)
{
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> x(xcb_connect(nullptr, nullptr),
                                                                      xcb_disconnect);
    const auto rectOf = [&](xcb_window_t w) {
        std::unique_ptr<xcb_get_geometry_reply_t, void (*)(void *)> g(
            xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), w), nullptr), std::free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, void (*)(void *)> at(
            xcb_translate_coordinates_reply(
                x.get(), xcb_translate_coordinates(x.get(), w, g ? g->root : 0, 0, 0), nullptr),
            std::free);
        if (!g || !at)
            return QRect();
        return QRect(QPointF(at->dst_x / scale(), at->dst_y / scale()).toPoint(),
                     QSizeF(g->width / scale(), g->height / scale()).toSize());
    };
    Placed p;
    p.inside = rectOf(window);
    // The frame is the ancestor that is a child of the root.
    xcb_window_t top = window;
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, void (*)(void *)> tree(
            xcb_query_tree_reply(x.get(), xcb_query_tree(x.get(), top), nullptr), std::free);
        if (!tree || tree->parent == tree->root || tree->parent == 0)
            break;
        top = tree->parent;
    }
    p.frame = rectOf(top);
    return p;
}

// A place and size kept for the window (its frame's corner, its inside's size, in the program's
// units).
struct Kept
{
    const char *name;
    QRect bounds;
};

void PrintTo(const Kept &k, std::ostream *os)
{
    *os << k.name;
}

// Where the frame's corner of a window kept at bounds belongs, the frame being of size outer:
// the kept place where the window fits there, else moved along each side only as far as the free
// area needs.
QPoint broughtIn(const QRect &bounds, const QSize &outer)
{
    const QRect area = screen()->availableGeometry();
    return QPoint(std::clamp(bounds.x(), area.left(), area.left() + area.width() - outer.width()),
                  std::clamp(bounds.y(), area.top(), area.top() + area.height() - outer.height()));
}

// The real program under the window manager, its user folders in the test's home.
class ProgramUnderWm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the virtual display";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs xdotool";
        ASSERT_TRUE(scaleGiven);
        ASSERT_TRUE(orvtest::waitFor(
            [] { return screen()->availableGeometry().height() < screen()->geometry().height(); },
            10000))
            << "no window manager with a task bar: the free area is the whole screen";
        program.setProcessEnvironment(orvtest::programUserEnvironment(home));
        program.setProcessChannelMode(QProcess::MergedChannels);
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    QString configFile() const { return home.file("data/orvaneEngine/orvFind/orvFind-config.xml"); }

    // The program's output so far, read on.
    QString output()
    {
        out += QString::fromLocal8Bit(program.readAll());
        return out;
    }

    // Reads the output until the program has started count times (a restart starts it anew in
    // the same process); false when it ended or a minute passed.
    bool started(int count)
    {
        return orvtest::waitFor(
                   [&] {
                       program.waitForReadyRead(20);
                       return output().count(QStringLiteral("] PID:")) >= count
                           || program.state() == QProcess::NotRunning;
                   },
                   60000)
            && program.state() == QProcess::Running;
    }

    // A first run writes the configuration; then it keeps the given bounds for the main window,
    // the program's scale and that the first-start page was seen.
    void seed(const QString &bounds)
    {
        QProcess first;
        first.setProcessEnvironment(program.processEnvironment());
        QProcessEnvironment env = first.processEnvironment();
        env.insert("ORV_CLOSE_AFTER_MS", "300");
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(ORV_PROGRAM), {QStringLiteral("app")});
        ASSERT_TRUE(first.waitForFinished(120000)) << "the seeding run did not end";
        QFile file(configFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << configFile().toStdString();
        QString xml = QString::fromUtf8(file.readAll());
        file.close();
        ASSERT_TRUE(xml.contains(QStringLiteral("<Window ")));
        xml.replace(QRegularExpression(QStringLiteral("fontScale=\"\\d+\"")),
                    QStringLiteral("fontScale=\"%1\"").arg(QLatin1String(scaling)));
        xml.replace(QStringLiteral("<OrvaneEngine "),
                    QStringLiteral("<OrvaneEngine flagSeeIniMessage=\"false\" "));
        xml.replace(QRegularExpression(QStringLiteral("<Window bounds=\"[^\"]*\"")),
                    QStringLiteral("<Window bounds=\"%1\"").arg(bounds));
        xml.replace(QRegularExpression(QStringLiteral("(<Window [^>]*)filterFlags=\"\\d+\"")),
                    QStringLiteral("\\1filterFlags=\"0\""));
        ASSERT_TRUE(xml.contains(QStringLiteral("<Window bounds=\"%1\"").arg(bounds)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(xml.toUtf8()), xml.toUtf8().size());
    }

    orvtest::TestDir home;
    QProcess program;
    QString out;
};

const QString mainWindow = QStringLiteral("Orvane Vireve|^OV ");

class RestartPlaceXvfb : public ProgramUnderWm, public ::testing::WithParamInterface<Kept>
{
protected:
    void TearDown() override
    {
        ProgramUnderWm::TearDown();
        for (QPointer<QWidget> &w : replicas) {
            if (w)
                w->close();
            orvtest::waitDeleted(w);
        }
    }

    // Waits until the program's main window is framed inside the free area with the frame's
    // corner where the kept bounds bring it (within the rounding to screen pixels and the room the
    // program leaves for it); false, with where it is, when not in time.
    ::testing::AssertionResult opensAt(xcb_window_t window, const QRect &kept)
    {
        Placed p;
        QPoint expected;
        const bool there = orvtest::waitFor(
            [&] {
                p = placed(window);
                expected = broughtIn(kept, p.frame.size());
                const QPoint off = p.frame.topLeft() - expected;
                return p.frame != p.inside && p.inside.size() == kept.size()
                    && std::abs(off.x()) <= 3 && std::abs(off.y()) <= 3
                    && screen()->availableGeometry().adjusted(-1, -1, 1, 1).contains(p.frame);
            },
            15000);
        if (there)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "frame " << rectText(p.frame) << ", inside " << rectText(p.inside) << ", free area "
            << rectText(screen()->availableGeometry()) << ", kept " << rectText(kept)
            << ": expected the frame at " << expected.x() << "," << expected.y();
    }

    // Clicks where a window of this process, built and sized as the program's window, has the
    // widget that find gives; the widget's place is counted from the window's bottom-left or
    // bottom-right corner, as the row it sits in is laid out.
    template<typename Window>
    void clickAsIn(xcb_window_t window, Window *replica, QWidget *(*find)(Window *), bool fromRight)
    {
        replicas.push_back(replica);
        replica->setAttribute(Qt::WA_DontShowOnScreen);
        replica->show();
        const Placed p = placed(window);
        replica->resize(p.inside.size());
        ASSERT_TRUE(orvtest::waitFor([&] { return replica->size() == p.inside.size(); }))
            << "the window built here takes the program's size";
        QWidget *widget = find(replica);
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(orvtest::waitFor([&] { return widget->isVisible(); }));
        const QPoint centre = widget->mapTo(replica, widget->rect().center());
        const QPoint fromCorner(fromRight ? replica->width() - centre.x() : centre.x(),
                                replica->height() - centre.y());
        const QPoint at(fromRight ? p.inside.width() - fromCorner.x() : fromCorner.x(),
                        p.inside.height() - fromCorner.y());
        ASSERT_TRUE(xdo({"mousemove", "--window", QString::number(window),
                         QString::number(qRound(at.x() * scale())),
                         QString::number(qRound(at.y() * scale())), "click", "1"}));
    }

    // The configuration dialog opened with its button, OK clicked, "Yes" to the restart question.
    void restart(xcb_window_t window)
    {
        ASSERT_TRUE(xdo({"windowactivate", "--sync", QString::number(window)}));
        winFinderConfig.flagConfirmQuit = false;
        orvtest::mainWindowNode()->setUInt(QStringLiteral("filterFlags"), 0);
        ASSERT_NO_FATAL_FAILURE(clickAsIn<orvFinder::WinFinder>(
            window, orvtest::openMainWindow(home.path()),
            [](orvFinder::WinFinder *w) -> QWidget * {
                return orvtest::buttonByTip(w, QStringLiteral("Orvane Vireve Configuration"));
            },
            true));
        const xcb_window_t dialog = windowNamed(QStringLiteral("Configuraton"));
        ASSERT_NE(dialog, 0u) << "no configuration dialog: " << output().toStdString();
        auto *replica = new orvFinder::DiaOrvFinderConfig(nullptr);
        replica->setAttribute(Qt::WA_DeleteOnClose);
        replica->setup(winFinderConfig);
        ASSERT_NO_FATAL_FAILURE(clickAsIn<orvFinder::DiaOrvFinderConfig>(
            dialog, replica,
            [](orvFinder::DiaOrvFinderConfig *d) -> QWidget * { return d->buttonOk; }, false));
        const xcb_window_t question = windowNamed(QStringLiteral("^Restart$"));
        ASSERT_NE(question, 0u) << "no restart question: " << output().toStdString();
        ASSERT_TRUE(xdo({"windowactivate", "--sync", QString::number(question)}));
        ASSERT_TRUE(xdo({"key", "Return"}));
    }

    std::vector<QPointer<QWidget>> replicas;
};

TEST_P(RestartPlaceXvfb, TheWindowOpensAtItsPlaceAndAgainAfterTheRestart)
{
    const QRect kept = GetParam().bounds;
    ASSERT_NO_FATAL_FAILURE(seed(orv::qt::toString(kept)));

    program.start(QStringLiteral(ORV_PROGRAM), {QStringLiteral("app")});
    ASSERT_TRUE(started(1)) << output().toStdString();
    const xcb_window_t first = windowNamed(mainWindow);
    ASSERT_NE(first, 0u) << output().toStdString();
    EXPECT_TRUE(opensAt(first, kept)) << "at the start";

    ASSERT_NO_FATAL_FAILURE(restart(first));
    ASSERT_TRUE(started(2)) << "no restart: " << output().toStdString();
    const xcb_window_t second = windowNamed(mainWindow);
    ASSERT_NE(second, 0u) << output().toStdString();
    EXPECT_TRUE(opensAt(second, kept)) << "after the restart";

    ASSERT_TRUE(xdo({"windowactivate", "--sync", QString::number(second)}));
    ASSERT_TRUE(xdo({"key", "ctrl+q"}));
    ASSERT_TRUE(program.waitForFinished(60000)) << output().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output().toStdString();
}

const Kept kept[] = {
    {"KeptPlace", QRect(160, 20, 900, 560)},
    // Kept at 100 per cent on this screen: at the program's scale it reaches past the right edge.
    {"PastTheRightEdge", QRect(160, 20, 1200, 600)},
    // Where a window moved to the top edge was kept: the frame's border above the screen.
    {"AboveTheTopEdge", QRect(160, -4, 900, 560)},
};

INSTANTIATE_TEST_SUITE_P(Places, RestartPlaceXvfb, ::testing::ValuesIn(kept),
                         [](const ::testing::TestParamInfo<Kept> &info) {
                             return std::string(info.param.name);
                         });

using SecondStartXvfb = ProgramUnderWm;

// Alt+H hides the window in the manager's tray, where no key of the window reaches it; a second
// start of the program, which brings the running one's window forward and ends, shows it again.
TEST_F(SecondStartXvfb, AWindowHiddenInTheTrayComesBack)
{
    ASSERT_NO_FATAL_FAILURE(seed(orv::qt::toString(QRect(160, 20, 900, 560))));
    program.start(QStringLiteral(ORV_PROGRAM), {QStringLiteral("app")});
    ASSERT_TRUE(started(1)) << output().toStdString();
    const xcb_window_t window = windowNamed(mainWindow);
    ASSERT_NE(window, 0u) << output().toStdString();
    const auto shown = [&] {
        QString ids;
        return xdo({"search", "--onlyvisible", "--name", mainWindow}, &ids)
            && ids.split('\n').contains(QString::number(window));
    };
    ASSERT_TRUE(xdo({"windowactivate", "--sync", QString::number(window)}));
    ASSERT_TRUE(xdo({"key", "alt+h"}));
    ASSERT_TRUE(orvtest::waitFor([&] { return !shown(); }, 30000))
        << "Alt+H left the window shown: " << output().toStdString();

    QProcess second;
    second.setProcessEnvironment(program.processEnvironment());
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QStringLiteral(ORV_PROGRAM), {QStringLiteral("app")});
    ASSERT_TRUE(second.waitForFinished(60000)) << "the second start did not end";
    const QString said = QString::fromLocal8Bit(second.readAll());
    EXPECT_EQ(second.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("ONE-INSTANCE-ONLY!"))) << said.toStdString();
    EXPECT_TRUE(orvtest::waitFor(shown, 30000))
        << "the hidden window stayed hidden: " << output().toStdString();

    ASSERT_TRUE(xdo({"windowactivate", "--sync", QString::number(window)}));
    ASSERT_TRUE(xdo({"key", "ctrl+q"}));
    ASSERT_TRUE(program.waitForFinished(60000)) << output().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output().toStdString();
}

} // namespace
