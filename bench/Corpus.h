#pragma once

#include <orv/XLineGenerator.h>

#include <QByteArray>
#include <QString>

namespace orvbench {

// Generated lines of random words (Latin or CJK), with the words "needle" (every 17th line) and
// "haystack_rare" (every 1001st) for the queries of the benchmarks.
QByteArray generatedLines(orv::XLineGenerator &gen, bool cjk, int count, const char *lineEnd);

// Writes a small corpus of generated files below folder: many short text files in nested
// folders, a few large ones, CJK text, Latin-1 and invalid UTF-8, CR LF lines, binary files and
// one long single-line file. Returns the number of files written.
int writeCorpus(const QString &folder, int smallFiles, int largeFileMiB);

} // namespace orvbench
