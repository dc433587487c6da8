// The help browser: its page history, button states, the OK layout's focus and the context menu.
#include "LogWindowFixture.h"

#include <orv/XBrowser.h>
#include <orv/XBrowserWindow.h>
#include <orv/XButton.h>
#include <orv/XSurfHistory.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

using orv::XBrowserWindow;
using orv::XSurfHistory;
using orvtest::settle;
using HelpBrowserTest = orvtest::LogWindowTest;

const QString pageIndex = QStringLiteral(":/res/html/index.html");
const QString pageAbout = QStringLiteral(":/res/html/about.html");

// Stands in for the desktop's browser. QDesktopServices calls the handler by its slot name, so
// openUrl must stay a slot that takes a QUrl, and the class needs Q_OBJECT and the moc include at
// the end of the file.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void openUrl(const QUrl &url) { urls << url; }
};

TEST(SurfHistoryTest, MovesAsTheListSays)
{
    XSurfHistory h;
    // On an empty history each move gives an empty string and changes nothing. That holds for
    // moveHome too, even when it is handed a page.
    EXPECT_TRUE(h.moveBack().isEmpty());
    EXPECT_TRUE(h.moveForward().isEmpty());
    EXPECT_TRUE(h.moveHome(QStringLiteral("H")).isEmpty());
    h.addSurfLink("A");
    h.addSurfLink("B");
    h.addSurfLink("C");
    // Three links leave the index on C at 2, so the first step back gives B and not the link added
    // last.
    EXPECT_EQ(h.moveBack(), QStringLiteral("B"));
    EXPECT_EQ(h.moveBack(), QStringLiteral("A"));
    EXPECT_TRUE(h.moveBack().isEmpty());
    EXPECT_EQ(h.moveForward(), QStringLiteral("B"));
    // A link after going back goes to the end; C stays.
    h.addSurfLink("D");
    EXPECT_EQ(h.stack, (QVector<QString> {"A", "B", "C", "D"}));
    EXPECT_EQ(h.indexHist, 3);
    // Back follows the order of the list, not the order of the visits: D was opened from B, yet
    // the step back from D gives C.
    EXPECT_EQ(h.moveBack(), QStringLiteral("C"));
    // With an empty argument home is the first entry, and the rest of the list is dropped. With a
    // page, as below, that page replaces the whole list.
    EXPECT_EQ(h.moveHome(QString()), QStringLiteral("A"));
    EXPECT_EQ(h.stack, (QVector<QString> {"A"}));
    h.addSurfLink("B");
    EXPECT_EQ(h.moveHome(QStringLiteral("H")), QStringLiteral("H"));
    EXPECT_EQ(h.stack, (QVector<QString> {"H"}));
    EXPECT_EQ(h.indexHist, 0);
}

TEST_F(HelpBrowserTest, NoResourcePathGivesNoWindow)
{
    // The path does not begin with ":/" like the other pages here, and showHelp answers with a
    // null pointer and a log line instead of a window.
    EXPECT_EQ(XBrowserWindow::showHelp(nullptr, QStringLiteral("html/x.html"), QString(), QString(),
                                       XBrowserWindow::BUTTONS_HIST_BOTTOM, false),
              nullptr);
    orv::Logger::quit(); // what was logged has reached the recorder
    // The prefix is compared letter by letter, so it has to stay spelled exactly as the line is
    // logged.
    EXPECT_FALSE(
        recorder->withPrefix(QStringLiteral("XHelpWindow::showHelp, html - file mut be")).empty());
}

// A page that cannot be found still gives a window, but it is not entered in the history, so both
// history buttons stay disabled.
TEST_F(HelpBrowserTest, MissingPageKeepsAnEmptyHistory)
{
    QPointer<XBrowserWindow> w =
        XBrowserWindow::showHelp(nullptr, QStringLiteral(":/res/html/missing.html"), QString(),
                                 QString(), XBrowserWindow::BUTTONS_HIST_BOTTOM, false);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->getHistory().stack.isEmpty());
    EXPECT_FALSE(w->getBackward()->isEnabled());
    EXPECT_FALSE(w->getForward()->isEnabled());
    w->histHome(); // the not-found page for an empty path, no crash
    EXPECT_TRUE(w->getHistory().stack.isEmpty());
    delete w.data();
}

TEST_F(HelpBrowserTest, ButtonsFollowTheHistory)
{
    // The second path is the home page. It differs from the start page so that histHome below can
    // be told from a return to the first entry.
    QPointer<XBrowserWindow> w = XBrowserWindow::showHelp(
        nullptr, pageIndex, pageAbout, QString(), XBrowserWindow::BUTTONS_HIST_BOTTOM, false);
    ASSERT_FALSE(w.isNull());
    ASSERT_NE(w->getClose(), nullptr);
    EXPECT_FALSE(w->getBackward()->isEnabled());
    EXPECT_FALSE(w->getForward()->isEnabled());
    // Two followed links.
    w->getBrowser()->listenerSurf.fire(orv::XBrowser::SurfItem {pageIndex, pageAbout});
    // The history now has three entries and stands on the last, index 2. Two steps back reach
    // index 0, and one step forward gives the 1 checked below.
    w->getBrowser()->listenerSurf.fire(orv::XBrowser::SurfItem {pageAbout, pageIndex});
    EXPECT_TRUE(w->getBackward()->isEnabled());
    EXPECT_FALSE(w->getForward()->isEnabled());
    w->histBack();
    EXPECT_TRUE(w->getBackward()->isEnabled());
    EXPECT_TRUE(w->getForward()->isEnabled());
    w->histBack();
    EXPECT_FALSE(w->getBackward()->isEnabled());
    w->histForward();
    EXPECT_EQ(w->getHistory().indexHist, 1);
    w->histHome();
    // Home leaves only its own page in the list, so there is nothing to go back or forward to.
    EXPECT_EQ(w->getHistory().stack, (QVector<QString> {pageAbout}));
    EXPECT_FALSE(w->getBackward()->isEnabled());
    EXPECT_FALSE(w->getForward()->isEnabled());
    // A page shown without the history.
    w->setResourceHTML(pageIndex);
    EXPECT_EQ(w->getHistory().stack.size(), 1);
    delete w.data();
}

TEST_F(HelpBrowserTest, OkLayoutFocusesOkAfterHalfASecond)
{
    QPointer<XBrowserWindow> w = XBrowserWindow::showHelp(
        nullptr, pageAbout, QString(), QStringLiteral("About"), XBrowserWindow::BUTTONS_OK, true);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->getBackward(), nullptr);
    EXPECT_EQ(w->getForward(), nullptr);
    EXPECT_EQ(w->getHome(), nullptr);
    EXPECT_EQ(w->getClose(), nullptr);
    ASSERT_NE(w->getOk(), nullptr);
    EXPECT_EQ(w->title(), QStringLiteral("About"));
    // A widget has the keyboard focus only while its window is active, so without this the check
    // for the OK button's focus could not succeed.
    w->activateWindow();
    // Leaves a margin over the half second after which the button takes the focus.
    settle(700);
    EXPECT_TRUE(w->getOk()->hasFocus());
    w->getOk()->click();
    settle(50);
    // QPointer turns null when the window is destroyed. settle also delivers deferred deletes,
    // which a plain round of processEvents may leave waiting.
    EXPECT_TRUE(w.isNull()); // closed and deleted
}

// Runs the context menu and reads its entries, then chooses `choose` when it is not empty.
QList<QPair<QString, bool>> runMenu(XBrowserWindow &w, const QString &choose)
{
    QList<QPair<QString, bool>> entries;
    // The timer has to be set before context_menu is called, because that call returns only after
    // the menu has closed. The lambda therefore runs inside the menu's own event loop, and its
    // reference to entries is still valid.
    QTimer::singleShot(100, [&entries, choose] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions()) {
            entries << qMakePair(a->text(), a->isEnabled());
            if (a->text() == choose)
                chosen = a;
        }
        if (chosen)
            chosen->trigger();
        // Ends the menu's event loop in either case. Without it context_menu would keep waiting
        // when no entry was chosen.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    w.context_menu(&event);
    return entries;
}

TEST_F(HelpBrowserTest, ContextMenuAndEncodedSearch)
{
    UrlRecorder recorder;
    // Both schemes go to the recorder, so the search does not open a real browser and its address
    // can be read.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "openUrl");
    QPointer<XBrowserWindow> w = XBrowserWindow::showHelp(nullptr, pageIndex, QString(), QString(),
                                                          XBrowserWindow::BUTTONS_HIST_TOP, true);
    ASSERT_FALSE(w.isNull());
    // These characters have a meaning in an address: & separates parameters and # starts the
    // fragment. Sent unencoded, the search would lose part of the text.
    w->getBrowser()->setPlainText(QStringLiteral("a&b c#d"));
    auto entries = runMenu(*w, QString());
    EXPECT_EQ(entries,
              (QList<QPair<QString, bool>> {{"Copy Selected Text", false},
                                            {"Search Selected Text", false}}));
    w->getBrowser()->selectAll();
    entries = runMenu(*w, QStringLiteral("Search Selected Text"));
    EXPECT_EQ(entries,
              (QList<QPair<QString, bool>> {{"Copy Selected Text", true},
                                            {"Search Selected Text", true}}));
    settle(400); // the entry runs 200 ms after it was chosen
    ASSERT_EQ(recorder.urls.size(), 1);
    // toEncoded keeps the percent codes. The default toString would turn some of them back into
    // characters, such as %20 into a space.
    const QString sent = QString::fromUtf8(recorder.urls.first().toEncoded());
    EXPECT_TRUE(sent.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(sent.contains(QStringLiteral("a%26b%20c%23d"))) << sent.toStdString();
    // The handlers refer to the local recorder, so they are removed before it goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    delete w.data();
}

TEST_F(HelpBrowserTest, ContextMenuOffersOnlyWebLinks)
{
    QPointer<XBrowserWindow> w = XBrowserWindow::showHelp(nullptr, pageIndex, QString(), QString(),
                                                          XBrowserWindow::BUTTONS_NONE, true);
    ASSERT_FALSE(w.isNull());
    struct Case
    {
        const char *href;
        bool offered;
    };
    // Only the two web schemes may bring up "Open URL". For the others the menu still appears but
    // must lack the entry.
    const Case cases[] = {{"https://example.org/", true},
                          {"http://example.org/", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"data:text/html,x", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.href);
        // The repeated words make the link wide enough for the pointer position (10, 8) used below
        // to fall on it.
        w->getBrowser()->setHtml(
            QStringLiteral("<a href=\"%1\">link link link link</a>").arg(QLatin1String(c.href)));
        // Gives the browser time to lay out the new page before the pointer is moved over it.
        settle(20);
        // The browser's roll-over address follows the mouse; hover the link first.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 8), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w->getBrowser()->viewport(), &move);
        const auto entries = runMenu(*w, QString());
        bool open = false;
        for (const auto &e : entries)
            open = open || e.first == QStringLiteral("Open URL");
        EXPECT_EQ(open, c.offered);
    }
    delete w.data();
}

} // namespace

#include "HelpBrowserTest.moc"
