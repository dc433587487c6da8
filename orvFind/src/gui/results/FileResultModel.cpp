/*
 * Answers the result table's questions from one of two vectors, full results with hits or, in
 * basic mode, bare files, and not from items stored in the base model. The setter called last
 * decides through flagBasic which vector all the other methods read. The setters do not touch
 * rowCount(), so the row accessors check a row against both it and the vector. Setting and sorting
 * rearrange the rows without telling the views; refreshAll makes them read everything again.
 */
#include "gui/results/FileResultModel.h"

#include "find/ThreadControllerFind.h"
#include "gui/results/NoCaseKey.h"

#include <orv/Logger.h>
#include <orv/NumberFormat.h>

#include <QDateTime>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <numeric>

namespace orvFinder {

using orv::DEBUG;
using orv::ERROR;
using orv::Logger;

namespace {

// Made on first use and not at program start, since icons need the application object to exist.
QFileIconProvider &iconProvider()
{
    static QFileIconProvider provider;
    return provider;
}

// Puts the rows in the order of their indexes.
template<typename Row>
void permute(std::vector<Row> &rows, const std::vector<size_t> &order)
{
    // The order must name each row exactly once, because rows are moved out: {2, 0, 1} puts the
    // old row 2 first, and an index given twice would deliver an emptied row.
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order)
        sorted.push_back(std::move(rows[i]));
    rows.swap(sorted);
}

// A stable sort of the row indexes by less(a, b) over keys taken once per row, then one move of
// every row to its place.
template<typename Row, typename Less>
void sortIndexes(std::vector<Row> &rows, Less less, bool ascending)
{
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Descending order swaps the arguments and does not reverse the result, so equal rows keep
    // their order both ways: a and b of size 5 and c of size 7 become c, a, b. The rows stay in
    // place while sorting, so the keys can be looked up by the old positions.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return ascending ? less(a, b) : less(b, a); });
    permute(rows, order);
}

// Each key is taken once per row, not at every comparison, as file sizes and dates may have to be
// read from the disk. keyOf must return by value, since a vector cannot hold references. An empty
// list is fine: front() only names a type here and is not executed.
template<typename Row, typename KeyOf>
void sortByNumber(std::vector<Row> &rows, KeyOf keyOf, bool ascending)
{
    using Key = decltype(keyOf(rows.front()));
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (const Row &r : rows)
        keys.push_back(keyOf(r));
    sortIndexes(
        rows, [&](size_t a, size_t b) { return keys[a] < keys[b]; }, ascending);
}

template<typename Row, typename TextOf>
void sortByText(std::vector<Row> &rows, TextOf textOf, bool ascending)
{
    NoCaseKeys keys;
    keys.reserve(rows.size(), rows.size() * 64);
    // The keys are added in row order, because less is later asked with row positions.
    for (const Row &r : rows)
        keys.add(textOf(r));
    sortIndexes(
        rows, [&](size_t a, size_t b) { return keys.less(a, b); }, ascending);
}

// The four sorts over the file of a row, shared by both modes.
template<typename Row, typename FileOf>
bool sortByFile(std::vector<Row> &rows, FileOf fileOf, int column, bool ascending)
{
    // With fewer than two rows nothing moves, but the answer must match the switch below: true for
    // columns 0, 1, 2 and 4. A new sortable column has to be added in both places.
    if (rows.size() < 2)
        return column >= 0 && column <= 4 && column != 3;
    switch (column) {
    case 0:
        sortByText(
            rows, [&](const Row &r) { return fileOf(r).fileName(); }, ascending);
        return true;
    case 1:
        sortByNumber(
            rows, [&](const Row &r) { return fileOf(r).size(); }, ascending);
        return true;
    case 2:
        // Milliseconds since 1970 order as the dates do, and cost no time-zone work per compare.
        sortByNumber(
            rows, [&](const Row &r) { return fileOf(r).lastModified().toMSecsSinceEpoch(); },
            ascending);
        return true;
    // The column shows only the folder but sorts by the full path, so files of the same folder
    // come out ordered by name.
    case 4:
        sortByText(
            rows, [&](const Row &r) { return fileOf(r).absoluteFilePath(); }, ascending);
        return true;
    // Column 3, the hits, lands here too, because a file alone has none; sortColumn deals with it
    // beforehand.
    default:
        return false;
    }
}

} // namespace

FileResultModel::FileResultModel()
    : QStandardItemModel(nullptr)
{ }

FileResultModel::~FileResultModel() = default;

QVariant FileResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    return flagBasic ? data_simple(index, role) : data_full(index, role);
}

QVariant FileResultModel::data_full(const QModelIndex &index, int role) const
{
    // A row beyond the list gets no text and no icon. Alignment and background are still answered,
    // as they need no file.
    const int r = index.row();
    const bool inList = r >= 0 && size_t(r) < arFileResults.size();
    if (!inList && (role == Qt::DisplayRole || role == Qt::DecorationRole))
        return QVariant();
    const FileResult *result = inList ? &arFileResults[size_t(r)] : nullptr;
    return cell(result ? result->file_info : QFileInfo(), result, r, index.column(), role);
}

QVariant FileResultModel::data_simple(const QModelIndex &index, int role) const
{
    const int r = index.row();
    const bool inList = r >= 0 && size_t(r) < arFiles.size();
    if (!inList && (role == Qt::DisplayRole || role == Qt::DecorationRole))
        return QVariant();
    // Basic mode has no hits, so a request for this column is logged as a mistake of the caller.
    if (role == Qt::DisplayRole && index.column() == 3) {
        Logger::logFormatted<ERROR>("FileResultModel::data_simple, SHOULD NOT BE HERE");
        return QStringLiteral("0");
    }
    return cell(inList ? arFiles[size_t(r)] : QFileInfo(), nullptr, r, index.column(), role);
}

// The one place that turns a row into what a view shows, used by both modes; result is null in
// basic mode. Columns are 0 name, 1 size, 2 date, 3 hits and 4 folder.
QVariant FileResultModel::cell(const QFileInfo &fi, const FileResult *result, int row, int column,
                               int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case 0:
            return fi.fileName();
        case 1:
            return orv::format1000(fi.size());
        case 2:
            return fi.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm"));
        case 3:
            return result ? hits_text(result->layer) : QVariant();
        case 4:
            return fi.absolutePath();
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        return column == 0 ? QVariant(iconOf(fi)) : QVariant();
    case Qt::TextAlignmentRole:
        return column == 1 || column == 3 ? QVariant(int(Qt::AlignRight)) : QVariant();
    case Qt::BackgroundRole:
        // The palette is asked on each call, so the stripes follow a change of the application's
        // colours.
        return QGuiApplication::palette().brush(
            QPalette::Current, row % 2 == 0 ? QPalette::AlternateBase : QPalette::Base);
    default:
        return QVariant();
    }
}

QIcon FileResultModel::iconOf(const QFileInfo &fi) const
{
    // One icon serves all files with the same key: "notes.TXT" gives ".txt", an executable
    // "Run.SH" gives "*.sh", and every folder gives "/", which no file key can equal. The first
    // file of a kind decides the icon.
    const QString key = fi.isDir()
        ? QStringLiteral("/")
        : (fi.isExecutable() ? QStringLiteral("*.") : QStringLiteral(".")) + fi.suffix().toLower();
    auto it = icons.constFind(key);
    if (it == icons.constEnd())
        it = icons.insert(key, iconProvider().icon(fi));
    return it.value();
}

// Takes the rows over without copying and leaves the caller's vector empty. Views learn of it only
// through refreshAll.
void FileResultModel::setResults(std::vector<FileResult> &&results)
{
    flagBasic = false;
    arFileResults = std::move(results);
    results.clear();
}

void FileResultModel::setResultsSimple(std::vector<QFileInfo> &&files)
{
    flagBasic = true;
    arFiles = std::move(files);
    files.clear();
}

const FileResult &FileResultModel::fileResultFromRow(int row) const
{
    // Gives the error cases something to refer to after the return. A reference to a real row
    // holds only until the next setResults or sort, both of which replace the storage.
    static const FileResult empty;
    if (flagBasic) {
        Logger::logFormatted<ERROR>("FileResultModel::fileResultFromRow, row:$ - BASIC MODE "
                                    "VORBIDDEN",
                                    row);
        return empty;
    }
    if (row < 0 || row >= rowCount() || size_t(row) >= arFileResults.size()) {
        Logger::logFormatted<ERROR>("FileResultModel::fileResultFromRow, row:$, but rowCount():$",
                                    row, rowCount());
        return empty;
    }
    return arFileResults[size_t(row)];
}

// Works in both modes and returns a copy, so the result outlives a later sort; a bad row gives an
// empty QFileInfo.
QFileInfo FileResultModel::fromRow(int row) const
{
    const size_t length = flagBasic ? arFiles.size() : arFileResults.size();
    if (row < 0 || row >= rowCount() || size_t(row) >= length) {
        Logger::logFormatted<ERROR>("FileResultModel::fromRow, row:$, but rowCount():$", row,
                                    rowCount());
        return QFileInfo();
    }
    return flagBasic ? arFiles[size_t(row)] : arFileResults[size_t(row)].file_info;
}

// Finds the text a column must have room for without formatting every row. The largest number
// stands for the widest text: of the sizes 950, 12000 and 7, only 12000 is formatted.
QString FileResultModel::widestText(int column) const
{
    const size_t count = std::min(size_t(std::max(0, rowCount())),
                                  flagBasic ? arFiles.size() : arFileResults.size());
    if (count == 0 || (column == 3 && flagBasic))
        return QString();
    auto fileAt = [this](size_t i) -> const QFileInfo & {
        return flagBasic ? arFiles[i] : arFileResults[i].file_info;
    };
    size_t widest = 0;
    if (column == 1) {
        for (size_t i = 1; i < count; ++i)
            if (fileAt(i).size() > fileAt(widest).size())
                widest = i;
    } else if (column == 3) {
        for (size_t i = 1; i < count; ++i)
            if (hitsOf(arFileResults[i].layer) > hitsOf(arFileResults[widest].layer))
                widest = i;
    } else if (column != 2) {
        // Names and folders cannot be judged by a number, so they give no answer. Dates all have
        // the same form, so for column 2 the first row will do.
        return QString();
    }
    const FileResult *result = flagBasic ? nullptr : &arFileResults[widest];
    return cell(fileAt(widest), result, int(widest), column, Qt::DisplayRole).toString();
}

quint64 FileResultModel::hits() const
{
    if (flagBasic) {
        Logger::logFormatted<ERROR>("FileResultModel::hits(), we are in basic mode !");
        return 0;
    }
    quint64 sum = 0;
    for (const FileResult &r : arFileResults)
        sum += hitsOf(r.layer);
    return sum;
}

void FileResultModel::refreshAll()
{
    Logger::logFormatted<DEBUG>("FileResultModel::refreshAll");
    // An empty reset is enough: attached views drop what they knew of the model and ask for all of
    // it again.
    beginResetModel();
    endResetModel();
}

void FileResultModel::sortColumn(int column, bool ascending)
{
    if (flagBasic) {
        // Column 3 leaves the order unchanged in basic mode.
        sortByFile(
            arFiles, [](const QFileInfo &fi) -> const QFileInfo & { return fi; }, column,
            ascending);
        return;
    }
    const auto fileOf = [](const FileResult &r) -> const QFileInfo & {
        return r.file_info;
    };
    // A list of one row or none takes the other branch, which does nothing for this column.
    if (column == 3 && arFileResults.size() > 1)
        sortByNumber(
            arFileResults, [](const FileResult &r) { return hitsOf(r.layer); }, ascending);
    else
        sortByFile(arFileResults, fileOf, column, ascending);
}

} // namespace orvFinder
