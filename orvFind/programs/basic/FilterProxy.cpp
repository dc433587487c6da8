/*
 * Shows a small mail list twice in one window, as stored and through a proxy that filters and
 * sorts it. A change in one of the controls runs one of the window's two slots, which hand the
 * pattern or the dates to the proxy; the proxy then judges its rows again, while the source model
 * stays untouched. Sorting goes through the proxy's own comparison, which treats dates, senders
 * and other text differently. Both views share one source model, attached as the last step of
 * building the window.
 */
#include "basic/FilterProxy.h"

#include <orv/KernelGUI.h>
#include <orv/TestGuiContext.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegExp>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace testOrvFinder::fi_proxy {

namespace {

// One row of the sample table. The texts point to string literals in UTF-8, so nothing here owns
// memory.
struct Mail
{
    const char *subject;
    QDate date;
    QTime time;
    const char *sender;
};

// Invented senders; "Grace" is the first alternative of the pattern edit's start text. The
// display names sort otherwise than the addresses.
const char *const senderA = "Grace Palmer <grace.palmer@example.org>";
const char *const senderB = "accounts@example.org";
const char *const senderC = "Henrik Olsen <aho@example.org>";
const char *const senderD = "Mara Lindqvist <mara@example.org>";
const char *const senderE = "Tobias Wren <bw@example.org>";
const char *const senderF = "Ines Vogt <ines.vogt@example.org>";
const char *const senderG = "Paolo Brandt <zp@example.org>";

// Inserting at row 0 pushes earlier mails down: after the ten calls "RE: Sports" is row 0 and
// "Happy New Year!" is row 9.
void addMail(QStandardItemModel *model, const Mail &mail)
{
    model->insertRow(0);
    model->setData(model->index(0, 0), QString::fromUtf8(mail.subject));
    model->setData(model->index(0, 1), QString::fromUtf8(mail.sender));
    // Stored as a date with time: lessThan recognises the column by this type, and
    // filterAcceptsRow reduces the value to its date.
    model->setData(model->index(0, 2), QDateTime(mail.date, mail.time, Qt::LocalTime));
}

QString senderSortText(const QVariant &value)
{
    QString text = value.toString();
    QRegExp address(QStringLiteral("([\\w\\.]*@[\\w\\.]*)"), Qt::CaseSensitive, QRegExp::RegExp);
    if (address.indexIn(text) != -1)
        text = address.cap(1);
    return text;
}

int fromEntry(orv::KernelGUI &)
{
    Window window;
    window.show();
    return QApplication::exec();
}

const orv::TestGuiContextAdder filterProxyProgram(fromEntry, QStringLiteral("filterProxy"),
                                                  QString());

} // namespace

MySortFilterProxyModel::MySortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

// The base class knows nothing of the bounds, so invalidateFilter() is needed to make it ask
// filterAcceptsRow again; without it the view would keep its old rows. The same holds for
// setUpperDate.
void MySortFilterProxyModel::setLowerDate(const QDate &date)
{
    lowerBound = date;
    invalidateFilter();
}

void MySortFilterProxyModel::setUpperDate(const QDate &date)
{
    upperBound = date;
    invalidateFilter();
}

bool MySortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex subject = sourceModel()->index(sourceRow, 0, sourceParent);
    const QModelIndex sender = sourceModel()->index(sourceRow, 1, sourceParent);
    const QModelIndex date = sourceModel()->index(sourceRow, 2, sourceParent);
    const QRegExp pattern = filterRegExp();
    // The pattern may occur anywhere in either text. With "Grace|Sports", "Radically new concept"
    // passes by its sender and "AW: Sports" by its subject, while "Accounts" fails on both. An
    // empty pattern matches at position 0 and lets every text through.
    const bool textMatches = sourceModel()->data(subject).toString().indexOf(pattern) != -1
        || sourceModel()->data(sender).toString().indexOf(pattern) != -1;
    return textMatches && insideDates(sourceModel()->data(date).toDate());
}

bool MySortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant leftData = sourceModel()->data(left);
    const QVariant rightData = sourceModel()->data(right);
    // Compared with the time of day, so the two "Re: Accounts" mails of 3 January 2007 keep their
    // order, 14:18 before 14:26.
    if (leftData.userType() == QMetaType::QDateTime)
        return leftData.toDateTime() < rightData.toDateTime();
    QString leftText = leftData.toString();
    QString rightText = rightData.toString();
    if (left.column() == 1) {
        leftText = senderSortText(leftData);
        rightText = senderSortText(rightData);
    }
    // Equal texts yield false in both directions, as a sort comparison must.
    return QString::localeAwareCompare(leftText, rightText) < 0;
}

bool MySortFilterProxyModel::insideDates(const QDate &date) const
{
    // With a lower bound of 31 December 2006 the mails of that day drop out, and the first to pass
    // is that of 2 January 2007.
    return (!lowerBound.isValid() || date > lowerBound)
        && (!upperBound.isValid() || date < upperBound);
}

QStandardItemModel *createMailModel(QObject *parent)
{
    // The proxy addresses these columns by number: 0 and 1 for the pattern, 2 for the date range,
    // 1 for sorting by address. A change of their order has to be made there too.
    auto *model = new QStandardItemModel(0, 3, parent);
    model->setHeaderData(0, Qt::Horizontal, QObject::tr("Subject"));
    model->setHeaderData(1, Qt::Horizontal, QObject::tr("Sender"));
    model->setHeaderData(2, Qt::Horizontal, QObject::tr("Date"));
    const Mail mails[] = {
        {"Happy New Year!", QDate(2006, 12, 31), QTime(17, 3), senderA},
        {"Radically new concept", QDate(2006, 12, 22), QTime(9, 44), senderA},
        {"Accounts", QDate(2006, 12, 31), QTime(12, 50), senderB},
        {"Expenses", QDate(2006, 12, 25), QTime(11, 39), senderC},
        {"Re: Expenses", QDate(2007, 1, 2), QTime(16, 5), senderD},
        {"Re: Accounts", QDate(2007, 1, 3), QTime(14, 18), senderC},
        {"Re: Accounts", QDate(2007, 1, 3), QTime(14, 26), senderD},
        {"Sports", QDate(2007, 1, 5), QTime(11, 33), senderE},
        {"AW: Sports", QDate(2007, 1, 5), QTime(12, 0), senderF},
        {"RE: Sports", QDate(2007, 1, 5), QTime(12, 1), senderG},
    };
    for (const Mail &mail : mails)
        addMail(model, mail);
    return model;
}

Window::Window()
{
    proxyMails = new MySortFilterProxyModel(this);
    // Lets the proxy filter and sort again when the source data change, not just when a control
    // does.
    proxyMails->setDynamicSortFilter(true);

    sourceView = new QTreeView;
    sourceView->setRootIsDecorated(false);
    sourceView->setAlternatingRowColors(true);
    auto *originalLayout = new QHBoxLayout;
    originalLayout->addWidget(sourceView);
    auto *originalBox = new QGroupBox(tr("Original Model"));
    originalBox->setLayout(originalLayout);

    caseCheck = new QCheckBox(tr("Case sensitive filter"));
    caseCheck->setChecked(true);
    patternLine = new QLineEdit;
    patternLine->setText(QStringLiteral("Grace|Sports"));
    auto *patternLabel = new QLabel(tr("&Filter pattern:"));
    patternLabel->setBuddy(patternLine);
    syntaxCombo = new QComboBox;
    // Each entry carries its syntax value as item data, which textFilterChanged reads back; labels
    // can thus be translated or reordered freely.
    syntaxCombo->addItem(tr("Regular expression"), QRegExp::RegExp);
    syntaxCombo->addItem(tr("Wildcard"), QRegExp::Wildcard);
    syntaxCombo->addItem(tr("Fixed string"), QRegExp::FixedString);
    fromDate = new QDateEdit;
    fromDate->setDate(QDate(1970, 1, 1));
    auto *fromLabel = new QLabel(tr("F&rom:"));
    fromLabel->setBuddy(fromDate);
    toDate = new QDateEdit;
    toDate->setDate(QDate(2099, 12, 31));
    auto *toLabel = new QLabel(tr("&To:"));
    toLabel->setBuddy(toDate);

    // Connected after the start values are in: the proxy starts unfiltered.
    connect(patternLine, &QLineEdit::textChanged, this, &Window::textFilterChanged);
    // The overload is named because the signal also exists with a text argument.
    connect(syntaxCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Window::textFilterChanged);
    connect(caseCheck, &QCheckBox::toggled, this, &Window::textFilterChanged);
    connect(fromDate, &QDateEdit::dateChanged, this, &Window::dateFilterChanged);
    connect(toDate, &QDateEdit::dateChanged, this, &Window::dateFilterChanged);

    proxyView = new QTreeView;
    proxyView->setRootIsDecorated(false);
    proxyView->setAlternatingRowColors(true);
    proxyView->setModel(proxyMails);
    proxyView->setSortingEnabled(true);
    // Column 1 is the sender, so the view starts out ordered by address.
    proxyView->sortByColumn(1, Qt::AscendingOrder);

    auto *filteredLayout = new QGridLayout;
    filteredLayout->addWidget(proxyView, 0, 0, 1, 3);
    filteredLayout->addWidget(patternLabel, 1, 0);
    filteredLayout->addWidget(patternLine, 1, 1);
    filteredLayout->addWidget(syntaxCombo, 1, 2);
    filteredLayout->addWidget(caseCheck, 2, 0, 1, 3);
    filteredLayout->addWidget(fromLabel, 3, 0);
    filteredLayout->addWidget(fromDate, 3, 1, 1, 2);
    filteredLayout->addWidget(toLabel, 4, 0);
    filteredLayout->addWidget(toDate, 4, 1, 1, 2);
    auto *filteredBox = new QGroupBox(tr("Sorted/Filtered Model"));
    filteredBox->setLayout(filteredLayout);

    auto *windowLayout = new QVBoxLayout;
    windowLayout->addWidget(originalBox);
    windowLayout->addWidget(filteredBox);
    // The widgets were created without a parent; through the nested layouts they become
    // descendants of this window and are deleted with it.
    setLayout(windowLayout);
    setWindowTitle(tr("Custom Sort/Filter Model"));
    resize(500, 450);

    QStandardItemModel *mails = createMailModel(this);
    proxyMails->setSourceModel(mails);
    sourceView->setModel(mails);
}

Window::~Window() = default;

void Window::textFilterChanged()
{
    const auto syntax =
        QRegExp::PatternSyntax(syntaxCombo->itemData(syntaxCombo->currentIndex()).toInt());
    const Qt::CaseSensitivity cs = caseCheck->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Built anew from all three controls, so one slot serves their three signals. The syntax
    // matters: as a fixed string "Grace|Sports" is searched for with its bar and finds none of the
    // sample mails. Setting the expression filters again by itself.
    proxyMails->setFilterRegExp(QRegExp(patternLine->text(), cs, syntax));
}

void Window::dateFilterChanged()
{
    // Both dates are sent whichever one changed, and each setter filters again. From the first
    // change on, the untouched edit's start date acts as a bound as well.
    proxyMails->setLowerDate(fromDate->date());
    proxyMails->setUpperDate(toDate->date());
}

} // namespace testOrvFinder::fi_proxy
