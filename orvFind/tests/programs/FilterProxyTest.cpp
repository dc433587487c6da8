/*
 * Checks the mail model and the sort and filter proxy of a window by setting the window's controls
 * and counting the rows the proxy lets through. A window lives for one test, so no filter carries
 * over between tests, but within a table of cases it is reused and a row starts from the settings
 * the previous row left. A temporary message handler collects Qt warnings in a shared list while
 * one window is constructed.
 */
#include "basic/FilterProxy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegExp>
#include <QStandardItemModel>
#include <QStringList>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

using testOrvFinder::fi_proxy::MySortFilterProxyModel;
using testOrvFinder::fi_proxy::Window;

namespace {

QStringList column(const QAbstractItemModel &model, int c)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row, c)).toString();
    return out;
}

QString addressOf(const QString &sender)
{
    QRegExp address(QStringLiteral("([\\w\\.]*@[\\w\\.]*)"));
    return address.indexIn(sender) != -1 ? address.cap(1) : sender;
}

QtMessageHandler previousHandler = nullptr;
QStringList &warnings()
{
    static QStringList list;
    return list;
}

// Keeps warnings only, but hands messages of all types on, so previousHandler must be set before
// the first one arrives.
void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg)
        warnings() << text;
    previousHandler(type, context, text);
}

} // namespace

TEST(FilterProxy, MailModelListsTheLastInsertedFirst)
{
    QStandardItemModel *mails = testOrvFinder::fi_proxy::createMailModel(nullptr);
    // Stops here on a wrong count, as first() and last() below need a list that is not empty.
    ASSERT_EQ(mails->rowCount(), 10);
    EXPECT_EQ(column(*mails, 0).first(), QStringLiteral("RE: Sports"));
    EXPECT_EQ(column(*mails, 0).last(), QStringLiteral("Happy New Year!"));
    EXPECT_EQ(mails->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Sender"));
    for (const QString &sender : column(*mails, 1))
        EXPECT_TRUE(sender.contains(QStringLiteral("@example.org"))) << sender.toStdString();
    delete mails;
}

// The controls show a pattern and two dates, yet the proxy starts without any filter; the view
// is ordered by the sender's address, not by the display name.
TEST(FilterProxy, StartsWithAllMailsOrderedByAddress)
{
    warnings().clear();
    // The recorder is installed just around the constructor, so warnings from elsewhere are not
    // counted.
    previousHandler = qInstallMessageHandler(recordWarnings);
    Window window;
    qInstallMessageHandler(previousHandler);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Custom Sort/Filter Model"));
    EXPECT_EQ(window.patternEdit()->text(), QStringLiteral("Grace|Sports"));
    EXPECT_TRUE(window.caseBox()->isChecked());
    EXPECT_EQ(window.proxy()->rowCount(), 10);
    EXPECT_EQ(window.sourceTreeView()->model()->rowCount(), 10);
    QStringList addresses;
    for (const QString &sender : column(*window.proxy(), 1))
        addresses << addressOf(sender);
    QStringList sorted = addresses;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return QString::localeAwareCompare(a, b) < 0;
    });
    EXPECT_EQ(addresses, sorted);
    // By display name "Henrik Olsen" would follow "Grace Palmer"; by address it leads.
    EXPECT_TRUE(column(*window.proxy(), 1).first().startsWith(QStringLiteral("accounts@")));
    EXPECT_TRUE(column(*window.proxy(), 1).at(1).startsWith(QStringLiteral("Henrik")));
}

TEST(FilterProxy, DateBoundsAreExclusive)
{
    Window window;
    // The row counts follow from ten mails: a lower bound of 2006-12-31 leaves 6, because the two
    // mails of that day go along with two earlier ones, and an upper bound of 2007-01-05 leaves 7.
    const struct
    {
        QDate from;
        QDate to;
        int rows;
        const char *why;
    } cases[] = {
        // Each row changes a date, so the controls announce it.
        {QDate(2006, 12, 31), QDate(2099, 12, 31), 6, "the two mails of the lower date drop"},
        {QDate(2007, 1, 2), QDate(2007, 1, 5), 2, "only 2007-01-03 stays"},
        {QDate(1970, 1, 1), QDate(2007, 1, 5), 7, "the three mails of the upper date drop"},
        {QDate(1970, 1, 1), QDate(2099, 12, 31), 10, "all inside"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        window.fromEdit()->setDate(c.from);
        // Setting the date already shown emits no signal: the third row repeats the second's
        // 2007-01-05, so there the proxy keeps the upper bound it has.
        window.toEdit()->setDate(c.to);
        EXPECT_EQ(window.proxy()->lowerDate(), c.from);
        EXPECT_EQ(window.proxy()->upperDate(), c.to);
        EXPECT_EQ(window.proxy()->rowCount(), c.rows);
    }
}

TEST(FilterProxy, PatternInEachSyntaxAndCase)
{
    Window window;
    const struct
    {
        int syntax; // item index: regular expression, wildcard, fixed string
        const char *pattern;
        bool caseSensitive;
        int rows;
        const char *why;
    } cases[] = {
        // The first row changes the start text, so the edit announces it.
        {0, "^Re:", true, 3, "anchored, letter case counts"},
        {0, "Grace|Sports", true, 5, "sender A's two mails and three on sports"},
        {0, "^Re:", true, 3, "anchored again"},
        {0, "^Re:", false, 4, "\"RE: Sports\" too"},
        {1, "*Sports", true, 3, "wildcard"},
        {1, "re: ?ccounts", false, 2, "wildcard, any letter case"},
        {2, "Re: Accounts", true, 2, "fixed string"},
        {2, "a|b", true, 0, "a fixed string is no alternative"},
        {0, "", true, 10, "an empty pattern matches every mail"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        window.syntaxBox()->setCurrentIndex(c.syntax);
        window.caseBox()->setChecked(c.caseSensitive);
        // The text is unchanged from the third row to the fourth, so no text signal comes;
        // clearing the case box alone has to refilter and raise the count from 3 to 4.
        window.patternEdit()->setText(QString::fromUtf8(c.pattern));
        EXPECT_EQ(window.proxy()->rowCount(), c.rows);
    }
}

TEST(FilterProxy, SortsDatesByTime)
{
    Window window;
    window.proxy()->sort(2, Qt::AscendingOrder);
    // The source model ends with "Happy New Year!", so merely reversing its rows would not put
    // this mail first.
    EXPECT_EQ(column(*window.proxy(), 0).first(), QStringLiteral("Radically new concept"));
    EXPECT_EQ(column(*window.proxy(), 0).last(), QStringLiteral("RE: Sports"));
}
