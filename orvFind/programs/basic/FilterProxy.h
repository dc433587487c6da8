#pragma once

#include <QDate>
#include <QSortFilterProxyModel>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QStandardItemModel;
class QTreeView;

// "filterProxy": sample mails shown as they are and through a sort and filter proxy.
namespace testOrvFinder::fi_proxy {

// Filters rows by the pattern (subject or sender) and by a date range whose bounds are
// exclusive; sorts dates by time and senders by their address alone.
class MySortFilterProxyModel : public QSortFilterProxyModel
{
public:
    explicit MySortFilterProxyModel(QObject *parent = nullptr);

    QDate lowerDate() const { return lowerBound; }
    QDate upperDate() const { return upperBound; }
    // An invalid date is no bound.
    void setLowerDate(const QDate &date);
    void setUpperDate(const QDate &date);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool insideDates(const QDate &date) const;

    QDate lowerBound;
    QDate upperBound;
};

// The ten sample mails: "Subject", "Sender" and "Date", the last inserted first.
QStandardItemModel *createMailModel(QObject *parent);

class Window : public QWidget
{
    Q_OBJECT

public:
    Window();
    ~Window() override;

    MySortFilterProxyModel *proxy() const { return proxyMails; }
    QLineEdit *patternEdit() const { return patternLine; }
    QComboBox *syntaxBox() const { return syntaxCombo; }
    QCheckBox *caseBox() const { return caseCheck; }
    QDateEdit *fromEdit() const { return fromDate; }
    QDateEdit *toEdit() const { return toDate; }
    QTreeView *sourceTreeView() const { return sourceView; }
    QTreeView *proxyTreeView() const { return proxyView; }

public slots:
    // The pattern in the chosen syntax and letter case becomes the proxy's filter.
    void textFilterChanged();
    // The two dates become the proxy's exclusive bounds.
    void dateFilterChanged();

private:
    MySortFilterProxyModel *proxyMails;
    QTreeView *sourceView;
    QTreeView *proxyView;
    QCheckBox *caseCheck;
    QLineEdit *patternLine;
    QComboBox *syntaxCombo;
    QDateEdit *fromDate;
    QDateEdit *toDate;
};

} // namespace testOrvFinder::fi_proxy
