#pragma once

#include <QChar>
#include <QString>

namespace orv {
class Kernel;
class XLineReaderDA;
} // namespace orv

// The text statistics command "stat": how often each character or word of a text file occurs,
// the most frequent first, then one summary line. All output goes through the logger.
namespace testOrvFinder::stat {

// The longest line the command accepts on its command line, and the longest it hands the line
// reader (which allocates a line buffer of that size).
constexpr unsigned long long lineLenMaxAccepted = 2000000000ULL;
constexpr unsigned long long lineLenMaxReader = 64ULL * 1024 * 1024;
constexpr unsigned long long lineLenMaxDefault = 1048576ULL;

struct SymbolCounter
{
    QChar symbol;
    int counter = 1;

    // "'x', counter:n, p %" against total; "t:'x', counter:n" for a total of 0.
    QString toString(unsigned long long total) const;
};

struct WordCounter
{
    QString word;
    int counter = 1;

    QString toString(unsigned long long total) const;
};

// The UTF-8 bytes of a symbol as "[n] = HEX{..} ".
QString utf8Description(QChar symbol);

// 0 done; 1 the file cannot be read or treat names no mode; 4 no such file; 6 bad keys.
int statCommand(orv::Kernel &kernel);
void statSymbols(const orv::XLineReaderDA &reader, unsigned show, const QString &delimiters);
void statWords(const orv::XLineReaderDA &reader, unsigned show, int wordLen,
               const QString &delimiters);

} // namespace testOrvFinder::stat
