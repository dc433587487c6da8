/*
 * Loads small help pages from the resources into the browser widget and checks what it makes of
 * them: filled variables, the style sheet chosen, and where a clicked link leads. Clicks are
 * simulated by emitting the anchor signal, and whatever would go to the desktop ends in a
 * recording object. The style name and the environment are shared by the whole process, so a test
 * that changes them puts them back. Handlers and listeners must be in place before the click or
 * page load they are to observe.
 */
#include "LogRecorder.h"

#include <orv/KernelGUI.h>
#include <orv/OrvVersion.h>
#include <orv/XBrowser.h>

#include <QDate>
#include <QDesktopServices>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records what the desktop would open, so no program starts.
class UrlSink : public QObject
{
    Q_OBJECT

public:
    // Qt calls the handler through the meta-object by the slot's name, so the text "open" must
    // match the slot below, and the class needs its moc output.
    UrlSink()
    {
        for (const char *scheme : {"http", "https", "file", "myapp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // The handlers are global and hold this object, so they are taken out before it goes.
    // Otherwise a later link would be sent to a destroyed receiver.
    ~UrlSink() override
    {
        for (const char *scheme : {"http", "https", "file", "myapp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.push_back(url); }
};

// Remembers which style sheet a page asked for.
class SheetBrowser : public orv::XBrowser
{
public:
    // The name is only noted. The request still goes on to the base class, so the page loads as
    // usual.
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::StyleSheetResource)
            sheets.push_back(name.fileName());
        return XBrowser::loadResource(type, name);
    }
    std::vector<QString> sheets;
};

// Sets the global style for one scope and puts the earlier value back at its end, also when an
// ASSERT leaves the test early.
struct DarkStyle
{
    // The initialiser saves the old style before the body overwrites it.
    explicit DarkStyle(bool dark)
        : before(orv::KernelGUI::strOrvStyle)
    {
        orv::KernelGUI::strOrvStyle = dark ? QStringLiteral("dark") : QStringLiteral("standard");
    }
    ~DarkStyle() { orv::KernelGUI::strOrvStyle = before; }
    QString before;
};

void click(orv::XBrowser &b, const QString &url)
{
    // The cast picks the signal of QTextBrowser itself, even if the derived class has a member of
    // the same name.
    emit static_cast<QTextBrowser &>(b).anchorClicked(QUrl(url));
}

// Both pages lie in one folder, so the relative link b.html on page A leads to page B.
const QString pageA = QStringLiteral(":/test/help/a.html");
const QString pageB = QStringLiteral(":/test/help/b.html");

} // namespace

TEST(Browser, VariablesAreFilled)
{
    // Must be set before the page is loaded, because the variables are filled while loading. The
    // quotes belong to the value and must be gone in the page.
    qputenv("ORV_TEST_QUOTED", "\"in quotes\"");
    orv::XBrowser b;
    b.setResourceHTML(pageA, true);
    const QString text = b.toPlainText();
    const QDate today = QDate::currentDate();
    // The page uses this fixed list, with Okt for October, and not the names of the locale.
    const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};
    // The day has no leading zero: 5 March 2024 reads "Mar 5 2024".
    const QString date = QStringLiteral("%1 %2 %3")
                             .arg(QLatin1String(months[today.month() - 1]))
                             .arg(today.day())
                             .arg(today.year());
    EXPECT_TRUE(text.contains(QStringLiteral("Date ") + date)) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("version ") + orv::OrvVersion::getVersion()));
    // The replacement gives an unknown name back; the base library's filling keeps such a
    // variable as it was written.
    EXPECT_EQ(orv::XBrowser::standardVariableReplacement(QStringLiteral("NO_SUCH_VARIABLE_HERE")),
              QStringLiteral("NO_SUCH_VARIABLE_HERE"));
    EXPECT_TRUE(text.contains(QStringLiteral("plain $(NO_SUCH_VARIABLE_HERE)")));
    EXPECT_TRUE(text.contains(QStringLiteral("quoted in quotes")));
    EXPECT_FALSE(text.contains(QLatin1Char('"')));
    // The environment stays out of pages that do not show it.
    EXPECT_TRUE(text.contains(QStringLiteral("env []")));
    EXPECT_EQ(b.currentHtmlTitle(), QStringLiteral("Page A"));
    qunsetenv("ORV_TEST_QUOTED");
}

TEST(Browser, EnvironmentTableOnlyWhereShown)
{
    orv::XBrowser b;
    // Without the switch both the browser's own replacement and the static one give an empty
    // string, so the table does not get into a page by accident.
    EXPECT_EQ(b.replaceVar()(QStringLiteral("#ENV")), QString());
    EXPECT_EQ(orv::XBrowser::standardVariableReplacement(QStringLiteral("#ENV")), QString());
    b.setShowEnvironment(true);
    const QString table = b.replaceVar()(QStringLiteral("#ENV"));
    ASSERT_TRUE(table.startsWith(QStringLiteral("<table><tr>")));
    EXPECT_TRUE(table.endsWith(QStringLiteral("</tr></table>")));
    // PATH is set in bold and QT_QPA_PLATFORM in normal weight. These checks need PATH, HOME and
    // QT_QPA_PLATFORM to be set in the process that runs them.
    EXPECT_TRUE(
        table.contains(QStringLiteral("<td style=\"font-size:12px;font-weight:800;\">PATH</td>")));
    EXPECT_TRUE(table.contains(
        QStringLiteral("<td style=\"font-size:12px;font-weight:400;\">QT_QPA_PLATFORM</td>")));
    // Compares positions in the text: HOME has to come before PATH.
    EXPECT_LT(table.indexOf(QStringLiteral(">HOME<")), table.indexOf(QStringLiteral(">PATH<")));
    EXPECT_TRUE(orv::XBrowser::standardVariableReplacement(QStringLiteral("#CSS"))
                    .startsWith(QStringLiteral("<style>\nbody {\nbackground-color:green;\n")));
}

TEST(Browser, DarkStyleTakesTheSecondSheet)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The style is set before the browser is made and the page loaded, since the sheet is
        // picked on loading.
        DarkStyle style(dark);
        SheetBrowser b;
        b.setResourceHTML(pageA, true);
        ASSERT_EQ(b.sheets.size(), 1u);
        EXPECT_EQ(b.sheets.front(),
                  dark ? QStringLiteral("dark.css") : QStringLiteral("light.css"));
    }
    orvtest::LogCapture log;
    // The link tag is not closed before the next tag begins. Such text comes back unchanged, and a
    // line is logged.
    const QString bad = QStringLiteral("<p><link href=\"x\" <b>bold</b></p>");
    EXPECT_EQ(orv::XBrowser::replaceStyleSheet(bad), bad);
    // A link with a single href comes back with that href emptied and the old value under href2.
    // The text on both sides, a and b, stays where it was.
    const QString one =
        orv::XBrowser::replaceStyleSheet(QStringLiteral("a<link href=\"l.css\"/>b"));
    EXPECT_TRUE(one.contains(QStringLiteral("href=\"\""))) << qPrintable(one);
    EXPECT_TRUE(one.contains(QStringLiteral("href2=\"l.css\""))) << qPrintable(one);
    EXPECT_TRUE(one.startsWith(QLatin1Char('a')) && one.endsWith(QLatin1Char('b')));
    EXPECT_TRUE(orvtest::anyLineContains(log.stop(), "XBrowser::replaceStyleSheet, problems with"));
}

TEST(Browser, LinksBetweenPagesAndOutside)
{
    UrlSink sink;
    orv::XBrowser b;
    std::vector<QString> resources;
    std::vector<orv::XBrowser::SurfItem> surfed;
    b.listenerAnchorResource += [&](QString r) {
        resources.push_back(r);
    };
    b.listenerSurf += [&](orv::XBrowser::SurfItem s) {
        surfed.push_back(s);
    };
    b.setResourceHTML(pageA, true);

    click(b, QStringLiteral("b.html"));
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0], pageB);
    ASSERT_EQ(surfed.size(), 1u);
    EXPECT_EQ(surfed[0].previous, pageA);
    EXPECT_EQ(surfed[0].current, pageB);
    EXPECT_EQ(b.currentHtmlTitle(), QStringLiteral("Page B"));

    // Web and file links go to the desktop; other schemes are refused.
    orvtest::LogCapture log;
    for (const char *url : {"http://example.org/x", "https://example.org/y", "file:///tmp/z.txt",
                            "myapp:run?x=1", "javascript:alert(1)"})
        click(b, QString::fromLatin1(url));
    // Five links were clicked and three arrive. The sink also handles myapp, so its absence shows
    // that the browser itself refused the scheme.
    ASSERT_EQ(sink.opened.size(), 3u);
    EXPECT_EQ(sink.opened[0], QUrl(QStringLiteral("http://example.org/x")));
    EXPECT_EQ(sink.opened[2], QUrl(QStringLiteral("file:///tmp/z.txt")));
    EXPECT_EQ(b.currentHtmlTitle(), QStringLiteral("Page B"));
    EXPECT_EQ(resources.size(), 1u);

    // A resource that is missing shows the red page with its path.
    click(b, QStringLiteral("missing.html"));
    EXPECT_TRUE(b.toPlainText().contains(QStringLiteral(":/test/help/missing.html")));
    EXPECT_EQ(b.currentHtmlTitle(), QStringLiteral("Orvane Engine-404"));
    // The missing page counts as a visited resource as well, so the list grows from one to two.
    ASSERT_EQ(resources.size(), 2u);

    // An interceptor that takes the link leaves the page and fires nothing.
    b.setUrlSpecialTreatment([](QString s) { return s.endsWith(QLatin1String("b.html")); });
    // This link names page B in full and would otherwise load it. The title of the error page
    // still standing shows that the interceptor came first.
    click(b, QStringLiteral("qrc:/test/help/b.html"));
    EXPECT_EQ(b.currentHtmlTitle(), QStringLiteral("Orvane Engine-404"));
    EXPECT_EQ(resources.size(), 2u);
    const auto lines = log.stop();
    EXPECT_TRUE(orvtest::anyLineContains(lines, "scheme 'myapp' refused"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "scheme 'javascript' refused"));
    EXPECT_TRUE(orvtest::anyLineContains(lines, "XBrowser::anchorClicked, sContents.isEmpty()"));
}

#include "BrowserTest.moc"
