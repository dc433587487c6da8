#pragma once

#include <orv/kelvo_export.h>

#include <QAbstractListModel>
#include <QString>
#include <QVariant>

namespace orv {

// A read-only list model whose rows are texts made on request by stringAtRow; derived models
// supply the row count and the texts.
class ORV_KELVO_EXPORT XStringListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    XStringListModel();
    ~XStringListModel() override;

    virtual QString stringAtRow(int row) const;
    virtual void setLongestLine(unsigned int length);
    virtual unsigned int longestLine() const = 0;
    virtual quint64 memSize() const;
    virtual bool isWrappedUTF8Extended() const;

    // The row's text for the display role; an invalid variant otherwise.
    QVariant data(const QModelIndex &index, int role) const override;
};

} // namespace orv
