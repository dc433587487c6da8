/*
 * Builds the texts the finder's window shows or logs, and does three small calculations beside
 * them: the next step in the thumbnail size table, a clamped percentage and the path for a rename.
 * The functions are free and keep no state of their own, so they can be called in any order. Fixed
 * wording goes through orv::xt; where it has $ places, translated() looks up the English key first
 * and fills the result afterwards, with counts already formatted. Short notes are made one by one
 * and strung onto a main text by with_notes.
 */
#include "gui/win/WinFinderTexts.h"

#include <orv/NumberFormat.h>
#include <orv/StringTools.h>
#include <orv/XContentFilter.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QDateTime>
#include <QDir>
#include <QStringList>

#include <iterator>

namespace orv {

// Prints the addresses of the entries, not their file names. With head and tail both 5, a view of
// 12 gives five addresses, " ... " and five more, while a view of 10 is printed whole.
QString to_string_head_tail(const ArrayView<const QFileInfo *> &view, unsigned head, unsigned tail)
{
    const quint64 count = view.size();
    QString out = QStringLiteral("[") + QString::number(count) + QStringLiteral("] {");
    auto value = [&](quint64 i) {
        return QString::asprintf("0x%08llx",
                                 static_cast<unsigned long long>(quintptr(view[size_t(i)])));
    };
    QStringList parts;
    // The sum is widened to 64 bits so that it cannot wrap; the test also keeps count - tail below
    // from going under zero.
    if (count > quint64(head) + tail) {
        for (quint64 i = 0; i < head; ++i)
            parts << value(i);
        QString first = parts.join(QLatin1Char(' '));
        QStringList last;
        for (quint64 i = count - tail; i < count; ++i)
            last << value(i);
        out += first + QStringLiteral(" ... ") + last.join(QLatin1Char(' '));
    } else {
        for (quint64 i = 0; i < count; ++i)
            parts << value(i);
        out += parts.join(QLatin1Char(' '));
    }
    return out + QStringLiteral("}");
}

} // namespace orv

namespace orvFinder {

QString file_info_text(const QFileInfo &file)
{
    if (file.isDir())
        return orv::xprintF("[$]", file.absoluteFilePath());
    return orv::xprintF("$  ( $ )", file.absoluteFilePath(), orv::formatBytes(double(file.size())));
}

QString tooltip_file_info(const QFileInfo &file)
{
    if (file.isDir())
        return orv::xprintF("[$]", file.absoluteFilePath());
    // Case matters in the format: MM is the month, mm the minute.
    return orv::xprintF("$\n$\n$", file.absoluteFilePath(), orv::formatBytes(double(file.size())),
                        file.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm")));
}

// current need not be in the table: from 100, bigger gives 128 and smaller gives 90. Both loops
// take the first match, so they rely on thumb_sizes being in ascending order.
unsigned next_thumb_size(unsigned current, bool bigger)
{
    if (bigger) {
        for (unsigned s : thumb_sizes) {
            if (s > current)
                return s;
        }
        return current;
    }
    // The index is signed because it has to reach -1 to end the loop.
    for (int i = int(std::size(thumb_sizes)) - 1; i >= 0; --i) {
        if (thumb_sizes[i] < current)
            return thumb_sizes[i];
    }
    return current;
}

// The fraction is cut, not rounded: 999 of 1000 gives 99. A done that has grown past total still
// gives 100.
int progress_percent(quint64 done, quint64 total)
{
    if (total == 0)
        return 0;
    const double percent = double(done) / double(total) * 100.0;
    if (!(percent > 0))
        return 0;
    return percent >= 100 ? 100 : int(percent);
}

namespace {

// The translation of key with its $ filled; the translation is filled as text, so that its
// German and Russian letters survive.
template<typename... Args>
QString translated(const char *key, const Args &...args)
{
    return orv::xprintF(orv::xt(QString::fromUtf8(key)), args...);
}

} // namespace

QString stopped_text(quint64 searched, quint64 total)
{
    return translated("stopped: $ of $ files searched", orv::format1000(qint64(searched)),
                      orv::format1000(qint64(total)));
}

QString stopped_scan_text()
{
    return orv::xt(QStringLiteral("stopped while listing the files"));
}

QString not_searched_text(quint64 count)
{
    return translated("$ not searched (see log: Ctrl+L)", orv::format1000(qint64(count)));
}

QString left_out_text(quint64 count)
{
    return translated("$ left out by 'Text Files only'", orv::format1000(qint64(count)));
}

QString folders_left_out_text(quint64 count)
{
    // The singular has a key of its own; 0 takes the plural sentence.
    if (count == 1)
        return orv::xt(QStringLiteral("1 folder left out by the tree's filter"));
    return translated("$ folders left out by the tree's filter", orv::format1000(qint64(count)));
}

QString capped_text(quint64 files)
{
    return translated("Files capped at $ hits:$",
                      orv::format1000(qint64(orv::find::XContentFilter::maxMarksPerFile)),
                      orv::format1000(qint64(files)));
}

QString size_refused_text(const QString &text)
{
    return translated("size '$' does not read: a number of bytes, or a number with kb, mb or gb",
                      text);
}

QString date_range_reversed_text(const QString &first, const QString &second)
{
    return translated("date range reversed: '$' is after '$'", first, second);
}

QString size_range_reversed_text(const QString &first, const QString &second)
{
    return translated("size range reversed: '$' is larger than '$'", first, second);
}

QString path_refused_text(const QString &path, const QString &why)
{
    // Both places are filled in one call, so a "%2" inside the path stays as it is.
    return QStringLiteral("'%1': %2").arg(path, why);
}

QString path_not_in_tree_text()
{
    return orv::xt(QStringLiteral("not shown in the folder tree"));
}

QString with_notes(const QString &text, const QStringList &notes)
{
    return notes.isEmpty() ? text : text + QStringLiteral(", ") + notes.join(QStringLiteral(", "));
}

QString rename_target(const QString &folder, const QString &name)
{
    // The slash test also rules out absolute names, which filePath would return unchanged,
    // ignoring folder. Whether the target already exists is not looked at.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return QString();
    return QDir(folder).filePath(name);
}

} // namespace orvFinder
