#pragma once

#include <QString>

namespace orvbench {

// Writes a small corpus of generated files below folder: many short text files in nested
// folders, a few large ones, CJK text, Latin-1 and invalid UTF-8, CR LF lines, binary files and
// one long single-line file. Returns the number of files written.
int writeCorpus(const QString &folder, int smallFiles, int largeFileMiB);

} // namespace orvbench
