/*
 * Serves one string per row for display, so that row 3 reads "some string:3"; other roles, invalid
 * indexes and rows out of range get an empty QVariant.
 */
#include <orv/XStringListModel.h>

#include <orv/XStringStream.h>

namespace orv {

XStringListModel::XStringListModel() = default;

XStringListModel::~XStringListModel() = default;

QString XStringListModel::stringAtRow(int row) const
{
    return xprintF("some string:$", row);
}

// Nothing is stored: the strings do not depend on a longest line.
void XStringListModel::setLongestLine(unsigned int) { }

quint64 XStringListModel::memSize() const
{
    return 0;
}

bool XStringListModel::isWrappedUTF8Extended() const
{
    return false;
}

QVariant XStringListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    const int row = index.row();
    if (row < 0 || row >= rowCount(index))
        return QVariant();
    return stringAtRow(row);
}

} // namespace orv
