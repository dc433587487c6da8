#pragma once

#include <orv/XStopCheck.h>

#include <QColor>
#include <QFileInfo>
#include <QString>

#include <vector>

namespace orvFinder {

// One row of a statistics table: a character or a word, how often it occurs, its share of all
// counted ones in percent and, for characters, its UTF-8 bytes as hex text.
struct StatsRow
{
    QString text;
    quint64 count = 0;
    double percentage = 0;
    QString bytes;
};

// The HTML pages of the text statistics: a character or word count of one file. The counts run
// on a pool thread; they touch no widget and end early when asked to stop.
namespace StatsReport {

// The longest piece of a line counted at once; longer lines are counted piece by piece, so a
// word across a cut counts as two.
constexpr quint64 maxPieceBytes = quint64(1) << 20;

// The page colours of every report; dark ones once the dark style was seen.
QColor background();
QColor foreground();
void use_dark_colors();

// The report of the characters of file, without those in excluded; "break!" when stopped.
QString count_symbols(const orv::XStopCheck &stopped, const QFileInfo &file, unsigned countShow,
                      const QString &excluded);
// The report of the words of at least minLength code units; "break!" when stopped.
QString count_words(const orv::XStopCheck &stopped, const QFileInfo &file, unsigned countShow,
                    unsigned minLength, const QString &delimiters);

QString header_html();
QString file_html(const QFileInfo &file);
QString end_html();
QString table_html(const std::vector<StatsRow> &rows, bool withBytes);
// The page shown while no count has been made or after a stop.
QString empty_page(const QFileInfo &file);
QString stopped_page(const QFileInfo &file);

// "%2.3f " in the C locale, at least two digits before the point.
QString percentage_text(double percentage);
// Text put into the page as it stands: <, >, & and " escaped, characters above 128 as decimal
// references.
QString escape_text(const QString &text);

} // namespace StatsReport
} // namespace orvFinder
