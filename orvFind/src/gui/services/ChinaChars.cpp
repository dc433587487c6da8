/*
 * Converts text between simplified and traditional characters through two hash maps kept in one
 * shared instance. ini fills both from a built-in resource list; until then they are empty and
 * text comes back unchanged. The maps have no lock, so loading has to be finished before another
 * thread converts.
 */
#include "gui/services/ChinaChars.h"

#include <orv/Logger.h>
#include <orv/Tokenizer.h>
#include <orv/XLineReader.h>

using orv::Logger;

namespace {

// One QChar replaces one, so the length stays the same; characters without an entry are kept.
QString replaced(const QString &text, const QHash<QChar, QChar> &map)
{
    QString out = text;
    for (QChar &c : out) {
        const auto it = map.constFind(c);
        if (it != map.constEnd())
            c = it.value();
    }
    return out;
}

} // namespace

ChinaChars &ChinaChars::instance()
{
    static ChinaChars chars;
    return chars;
}

void ChinaChars::ini()
{
    instance().load(QStringLiteral(":/ov/lang/hanzi.txt"));
}

QString ChinaChars::to_traditional(const QString &text)
{
    return replaced(text, instance().simplified_to_traditional);
}

QString ChinaChars::to_simplified(const QString &text)
{
    return replaced(text, instance().traditional_to_simplified);
}

int ChinaChars::load(const QString &path)
{
    const std::vector<QString> lines = orv::XLineReader::all_lines_from_file(path, 3, 0x10000);
    Logger::logFormatted<orv::DEBUG>("ChinaChars::ini, ar:$", quint64(lines.size()));
    if (lines.empty())
        Logger::logFormatted<orv::ERROR>("ChinaChars::ini, no pairs in <<<$>>>", path);
    int pairs = 0;
    int skipped = 0;
    for (const QString &line : lines) {
        // Blank lines and # lines are not counted as skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const orv::Tokenizer tokens(line, QStringLiteral(","), false);
        if (tokens.size() != 2) {
            ++skipped;
            continue;
        }
        const QString a = tokens.nextToken();
        const QString b = tokens.nextToken();
        // Half of a surrogate pair is no character to put into a text.
        if ((a.size() != 1 && b.size() != 1) || a[0].isSurrogate() || b[0].isSurrogate()) {
            ++skipped;
            continue;
        }
        // A repeated key takes its last partner: after the lines a,b and a,c, a becomes c, while b
        // and c both turn back into a.
        simplified_to_traditional.insert(a[0], b[0]);
        traditional_to_simplified.insert(b[0], a[0]);
        ++pairs;
    }
    if (skipped > 0)
        Logger::logFormatted<orv::WARNING>("ChinaChars::ini, <<<$>>>: $ lines without a pair "
                                           "skipped",
                                           path, skipped);
    return pairs;
}
