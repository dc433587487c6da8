/*
 * Checks how a list of web search entries is read from text, copied for the user, turned into URLs
 * and opened. Tests that read a list hold a SearchRun, which sets process-wide state such as the
 * application node and the resource file and must outlive the calls under test.
 * get_search_machines(true) reads the source alone, while get_search_machines(false) makes the
 * user's copy or prefers an existing one. Tests of a single entry build an XSearchMachine
 * directly, and UrlSink catches what would reach the desktop. Log lines are compared too, since
 * dropped lines and refused URLs are reported there.
 */
#include "FreshLogger.h"
#include "KernelFixture.h"
#include "LogRecorder.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/FileTools.h>
#include <orv/KelvoTesting.h>
#include <orv/OrvaneEngine.h>
#include <orv/XSearchMachines.h>

#include <QDesktopServices>
#include <QFile>
#include <QTextCodec>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using orv::XSearchMachine;
using orv::XSearchMachines;
using orvtest::TestDir;

namespace {

// The initialiser's call is what counts: it runs during static initialisation, before the first
// test starts.
const bool freshLogger = orvtest::installFreshLoggerPerTest();

// A kernel whose configuration folder is a temporary one, with the list's source beside it.
struct SearchRun
{
    // The config file is placed in the temporary folder, and the user's copy is expected beside
    // it, so no test touches a real user's list.
    SearchRun()
    {
        orv::set_application_name("searchtest");
        root.reset(
            orv::KelvoTesting::getCreateNodeConfig(dir.file("searchtest-config.xml"), QString()));
        run.kernel.setNodeApp(root->query(QStringLiteral("searchtest")));
    }
    // Runs before the members are destroyed. The kernel must let go of the node here, because
    // root, declared last, is destroyed first. The resource file is static state, so without the
    // reset a later test that sets no source would still look in this test's folder.
    ~SearchRun()
    {
        run.kernel.setNodeApp(nullptr);
        XSearchMachines::set_resource_file(QStringLiteral(":/res/search/search_machines.txt"));
    }
    QString userCopy() const { return dir.file("search_machines.txt"); }
    // The source the list is read from while there is no user copy.
    void source(const QByteArray &bytes)
    {
        XSearchMachines::set_resource_file(dir.createFile("shipped/list.txt", bytes));
    }

    TestDir dir;
    orvtest::KernelRun run {"searchtest"};
    std::unique_ptr<orv::OrvaneEngine> root;
};

std::vector<std::string> entries(const XSearchMachines &list)
{
    std::vector<std::string> out;
    for (const XSearchMachine &m : list.machines)
        out.push_back((m.is_separator() ? "SEP " : "") + m.title.toStdString() + " | "
                      + m.url.toStdString());
    return out;
}

// Receives the URLs handed to the desktop instead of a browser.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    // Handlers are registered for file and javascript as well, so a URL that got past the scheme
    // check would land in urls and fail the count instead of opening something. Qt calls the slot
    // by its name, so take must keep that spelling and its QUrl parameter.
    UrlSink()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "take");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "take");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "take");
        QDesktopServices::setUrlHandler(QStringLiteral("javascript"), this, "take");
    }
    // Qt's handler table is global and refers to this object, so each scheme registered above has
    // to be removed before the object dies.
    ~UrlSink() override
    {
        for (const char *s : {"http", "https", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
    }
    std::vector<QUrl> urls;
public slots:
    void take(const QUrl &url) { urls.push_back(url); }
};

} // namespace

// Of the twelve lines, the blank one and the two holding '#' vanish silently, and two are reported
// as errors. The overlong one counts twice: its first piece is an error, its second an entry. That
// makes seven entries and three errors.
TEST(SearchMachines, LinesBecomeEntriesByTheRules)
{
    SearchRun s;
    const QByteArray longTitle(100000, 'x');
    s.source("   \n"
             "# a comment, url\n"
             "Hash, https://example.com/?q=$#frag\n" // '#' anywhere: a comment
             "  Spaced   ,   https://a.example/?q=$   \n"
             "Two, https://b.example/?a=1,b=$\n" // the title ends at the first comma
             "---- a separator\n"
             "no comma here\n"
             ",https://c.example/\n" // a comma first
             "Crlf, https://d.example/?q=$\r\n"
             "Bad \xff\xfe utf8, https://e.example/?q=$\n"
             + longTitle
             + ", https://f.example/\n"
               "Last, https://g.example/?q=$");
    orvtest::LogCapture log;
    const XSearchMachines list = XSearchMachines::get_search_machines(true);
    const std::vector<std::string> errors = log.stop("XSearchMachines::get_search_machines");

    const std::vector<std::string> got = entries(list);
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0], "Spaced | https://a.example/?q=$");
    EXPECT_EQ(got[1], "Two | https://b.example/?a=1,b=$");
    EXPECT_EQ(got[2], "SEP ---- a separator | ");
    EXPECT_EQ(got[3], "Crlf | https://d.example/?q=$");
    // Each of the two invalid bytes becomes one U+FFFD, EF BF BD in UTF-8, and the entry is kept.
    EXPECT_EQ(got[4], "Bad \xef\xbf\xbd\xef\xbf\xbd utf8 | https://e.example/?q=$");
    // A line longer than the reader's limit comes in pieces: the first has no comma.
    EXPECT_EQ(got[5].rfind("x", 0), 0u);
    EXPECT_EQ(got[5].size(), 100000u - 65535u + std::string(" | https://f.example/").size());
    EXPECT_EQ(got[6], "Last | https://g.example/?q=$");

    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "XSearchMachines::get_search_machines, line 'no comma here'");
    EXPECT_EQ(errors[1], "XSearchMachines::get_search_machines, line ',https://c.example/'");
    EXPECT_EQ(errors[2].size(),
              std::string("XSearchMachines::get_search_machines, line ''").size() + 65535);
    EXPECT_FALSE(QFile::exists(s.userCopy())) << "noUserCopy makes no file";
}

TEST(SearchMachines, CarriageReturnsAloneAndOnlyCommentsGiveNoEntries)
{
    SearchRun s;
    orvtest::LogCapture log;
    s.source("# only\n  # comments\n\n");
    EXPECT_TRUE(XSearchMachines::get_search_machines(true).machines.empty());
    // Old Mac line ends: one line, holding the comment's '#'.
    s.source("# c\rA, https://a.example/?q=$\rB, https://b.example/?q=$\r");
    EXPECT_TRUE(XSearchMachines::get_search_machines(true).machines.empty());
    EXPECT_TRUE(log.stop("XSearchMachines::").empty());
}

TEST(SearchMachines, TheUsersCopyIsMadeOnceByteForByteThenPreferred)
{
    SearchRun s;
    // The locale's codec must not touch the copy.
    QTextCodec *before = QTextCodec::codecForLocale();
    // Latin-1 has no Cyrillic or Chinese letters, so text decoded as UTF-8 but written with the
    // locale's codec would lose them.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    // Five lines give three entries. The comment and the line without a comma are left out of the
    // list but must be in the copy, as must the \r\n and the missing final line end.
    const QByteArray shipped = "# Поисковые машины\r\n"
                               "Яндекс, https://yandex.ru/search/?text=$\n"
                               "百度, https://www.baidu.com/s?wd=$\n"
                               "no comma\n"
                               "Last, https://g.example/?q=$"; // no final line end
    s.source(shipped);

    const XSearchMachines first = XSearchMachines::get_search_machines(false);
    // Restored before the first ASSERT, which returns on failure and would otherwise leave the
    // changed codec to later tests.
    QTextCodec::setCodecForLocale(before);
    ASSERT_EQ(first.machines.size(), 3u);
    EXPECT_EQ(first.machines[0].title, QStringLiteral("Яндекс"));
    EXPECT_EQ(TestDir::readAll(s.userCopy()), shipped);

    // From now on the copy alone is read, and edits show at the next call.
    QFile copy(s.userCopy());
    ASSERT_TRUE(copy.open(QIODevice::Append));
    // The leading line end is needed because the copied text ends without one; otherwise Mine
    // would run on into the url of Last.
    copy.write("\nMine, https://mine.example/?q=$\n");
    copy.close();
    s.source("Other, https://other.example/?q=$\n");
    const std::vector<std::string> second = entries(XSearchMachines::get_search_machines(false));
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[3], "Mine | https://mine.example/?q=$");
}

TEST(SearchMachines, NoSourceLogsAndGivesAnEmptyList)
{
    SearchRun s;
    XSearchMachines::set_resource_file(s.dir.file("missing.txt"));
    orvtest::LogCapture log;
    EXPECT_TRUE(XSearchMachines::get_search_machines(false).machines.empty());
    // One report is expected, and no empty copy may stay behind, because later calls would prefer
    // it to a source that works again.
    const auto lines = log.stop("XSearchMachines::get_search_machines, SEARCH machines : '");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(QFile::exists(s.userCopy()));
}

TEST(SearchMachines, ACopyThatCannotBeWrittenIsReportedAndTheListStillComes)
{
    SearchRun s;
    s.source("A, https://a.example/?q=$\n");
    // A folder in the copy's place is no copy, and no file can replace it.
    ASSERT_FALSE(s.dir.createDir("search_machines.txt").isEmpty());
    orvtest::LogCapture log;
    // The list comes from the source although the copy fails. The failure is not remembered, so
    // the second call logs it again.
    EXPECT_EQ(XSearchMachines::get_search_machines(false).machines.size(), 1u);
    EXPECT_EQ(XSearchMachines::get_search_machines(false).machines.size(), 1u);
    const auto lines = log.stop("cannot open file for writing '");
    EXPECT_EQ(lines.size(), 2u) << "each call tries again";
    EXPECT_TRUE(QFileInfo(s.userCopy()).isDir());
}

// There is no source() call here: the list comes from the default resource path, which SearchRun's
// destructor puts back after other tests.
TEST(SearchMachines, TheCompiledInDefaultListsSixMachines)
{
    SearchRun s;
    orvtest::LogCapture log;
    const XSearchMachines list = XSearchMachines::get_search_machines(true);
    EXPECT_TRUE(log.stop("XSearchMachines::").empty());
    ASSERT_EQ(list.machines.size(), 6u);
    for (const XSearchMachine &m : list.machines) {
        SCOPED_TRACE(m.title.toStdString());
        const QUrl url = m.createURL(QStringLiteral("qt"));
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_TRUE(url.query().contains(QStringLiteral("qt")));
    }
    // It starts with its explanation and ends with one more machine, commented out.
    QFile shipped(XSearchMachines::resource_file());
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Trimming first keeps a final line end from producing an empty last element.
    const QList<QByteArray> lines = shipped.readAll().trimmed().split('\n');
    EXPECT_TRUE(lines.first().startsWith("# "));
    EXPECT_TRUE(lines.last().startsWith("# "));
    EXPECT_TRUE(lines.last().contains(", https://") && lines.last().contains('$'));
}

// The rest of the template stays as it is, and without a '$' the text is dropped. A text of '%41'
// has to become '%2541'; left alone it would be read as 'A' at the other end.
TEST(XSearchMachine, TheSearchTextIsPercentEncodedIntoTheFirstDollar)
{
    const struct
    {
        const char *url;
        const char *text;
        const char *encoded;
    } cases[] = {
        {"https://www.google.com/search?q=$", "word", "https://www.google.com/search?q=word"},
        {"https://www.google.com/search?q=$", "two words",
         "https://www.google.com/search?q=two%20words"},
        {"https://www.google.com/search?q=$", "Grüße Москва",
         "https://www.google.com/search?q=Gr%C3%BC%C3%9Fe%20%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0"},
        {"https://www.google.com/search?q=$&hl=en", "C++ & Qt#5?",
         "https://www.google.com/search?q=C%2B%2B%20%26%20Qt%235%3F&hl=en"},
        {"https://www.google.com/search?q=$", "%41", "https://www.google.com/search?q=%2541"},
        {"https://a.example/?q=$&r=$", "x", "https://a.example/?q=x&r=$"}, // only the first
        {"https://a.example/fixed", "dropped", "https://a.example/fixed"},
        {"https://a.example/?q=$", "", "https://a.example/?q="},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        XSearchMachine m {QStringLiteral("T"), QString::fromUtf8(c.url)};
        const QUrl url = m.createURL(QString::fromUtf8(c.text));
        EXPECT_TRUE(url.isValid());
        EXPECT_EQ(url.toEncoded().toStdString(), c.encoded);
    }
}

// The text may change nothing but the value of q. With 'x&hl=de&evil=1' an unescaped '&' would
// make four query items instead of two, and an unescaped '#top' would turn the rest of the URL
// into a fragment.
TEST(XSearchMachine, HostileTextsKeepHostQueryItemsAndFragment)
{
    const XSearchMachine m {QStringLiteral("T"),
                            QStringLiteral("https://search.example/s?q=$&hl=en")};
    for (const char *text :
         {"C++ & Qt#5?", "x&hl=de&evil=1", "@evil.example/", "/../../etc/passwd", "a\nb\r\nc",
          "#top", "?q=1", "%2F%23", "javascript:alert(1)", "\xe2\x80\xae rtl"}) {
        SCOPED_TRACE(text);
        const QUrl url = m.createURL(QString::fromUtf8(text));
        ASSERT_TRUE(url.isValid());
        EXPECT_EQ(url.host(), QStringLiteral("search.example"));
        EXPECT_EQ(url.path(), QStringLiteral("/s"));
        EXPECT_FALSE(url.hasFragment());
        const QUrlQuery query(url);
        ASSERT_EQ(query.queryItems().size(), 2);
        // Decoding once has to give back the very text, even for '%2F%23', which travels as
        // '%252F%2523'.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
                  QString::fromUtf8(text));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("hl")), QStringLiteral("en"));
    }
}

TEST(XSearchMachine, TriggerOpensOnlyHttpAndHttps)
{
    UrlSink sink;
    orvtest::LogCapture log;
    const XSearchMachine web {QStringLiteral("Web"), QStringLiteral("https://a.example/?q=$")};
    EXPECT_TRUE(web.trigger_search_machine(QStringLiteral("C++")));
    ASSERT_EQ(sink.urls.size(), 1u);
    EXPECT_EQ(sink.urls[0].toEncoded(), QByteArray("https://a.example/?q=C%2B%2B"));

    const XSearchMachine separator {QStringLiteral("-----"), QString()};
    EXPECT_TRUE(separator.is_separator());
    EXPECT_FALSE(separator.trigger_search_machine(QStringLiteral("x")));
    for (const char *tpl : {"file:///etc/$", "javascript:alert('$')", "/relative?q=$"}) {
        SCOPED_TRACE(tpl);
        EXPECT_FALSE(XSearchMachine({QStringLiteral("T"), QString::fromLatin1(tpl)})
                         .trigger_search_machine(QStringLiteral("x")));
    }
    EXPECT_EQ(sink.urls.size(), 1u) << "nothing but the web URL reached the desktop";
    const std::vector<std::string> lines = log.stop();
    const auto has = [&](const std::string &text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(has("XSearchMachines::trigger_search_machine, phrase : 'C++'"));
    EXPECT_TRUE(has("XSearchMachines::trigger_search_machine, url 'https://a.example/?q=C%2B%2B'"));
    EXPECT_TRUE(has("XSearchMachines::trigger_search_machine, URL not valid"));
    EXPECT_TRUE(has("URL  :''"));
    // rfind with position 0 can match only at the start, so this counts lines by prefix, one for
    // each of the three refused templates. The separator is not among them: its empty URL is
    // reported as not valid instead.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string &l) {
                                return l.rfind("XSearchMachines::trigger_search_machine, only "
                                               "http and https",
                                               0)
                                    == 0;
                            }),
              3);
}

TEST(XSearchMachines, ShowWritesEachEntry)
{
    XSearchMachines list;
    list.machines = {{QStringLiteral("A"), QStringLiteral("https://a/?q=$")},
                     {QStringLiteral("---"), QString()}};
    orvtest::LogCapture log;
    // The argument is the indentation: the heading appears at 2 and the fields at 6, with an empty
    // line at 0 after each entry. The 2 in the heading's text is the number of machines.
    list.show(2);
    log.stop();
    std::vector<std::pair<unsigned, std::string>> got;
    bool started = false;
    for (const auto &l : log.recorder->lines) {
        started = started || l.text == QStringLiteral("2 search machines");
        if (started)
            got.emplace_back(l.space, l.text.toStdString());
    }
    const std::vector<std::pair<unsigned, std::string>> expected = {
        {2, "2 search machines"}, {6, "title:<A>"}, {6, "url:<https://a/?q=$>"}, {0, ""},
        {6, "SEPARATOR"},         {0, ""}};
    EXPECT_EQ(got, expected);
}

#include "SearchMachinesTest.moc"
