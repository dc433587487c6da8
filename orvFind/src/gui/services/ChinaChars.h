#pragma once

#include <QChar>
#include <QHash>
#include <QString>

// The pairs of simplified and traditional Chinese characters of the program's table, loaded once;
// the search panel converts the content query with them. GUI thread only, but for the first use.
class ChinaChars
{
public:
    static ChinaChars &instance();
    // Loads ":/ov/lang/hanzi.txt".
    static void ini();
    // Every character with a partner replaced by it; all others stay.
    static QString to_traditional(const QString &text);
    static QString to_simplified(const QString &text);

    // Lines "simplified,traditional"; "#" lines and empty lines are skipped, other lines without
    // one such pair are counted in a WARNING. The number of pairs taken.
    int load(const QString &path);

    QHash<QChar, QChar> simplified_to_traditional;
    QHash<QChar, QChar> traditional_to_simplified;

private:
    ChinaChars() = default;
};
