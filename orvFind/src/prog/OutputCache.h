#pragma once

#include <QString>

namespace orvFinder {

// Where program output is kept while the framework's cache folder is off: a folder of the user's
// own below the standard cache location, never the shared temporary folder, where another user
// could plant a file or a link under a predictable name.
class OutputCache
{
public:
    // The folder ("<cache location>/open-with", mode 0700), made on first use; empty, with a log
    // line, when it is a link, not a folder or not the user's. The first use in a process removes
    // the output files earlier runs left there.
    static QString folder();
    // The path of a cache file of that name, or empty when there is no usable folder.
    static QString path_for(const QString &name);
    // Whether a file name has the form of a program-output file ("<name>-<md5>-<md5>.txt").
    static bool is_output_file_name(const QString &fileName);
    // The whole file as UTF-8 text; empty when it cannot be read.
    static QString read(const QString &path);
    // Writes the text as UTF-8 through a temporary file and a rename; false with a log line.
    static bool write(const QString &path, const QString &text);
    // Forgets the folder checked before, so the next call checks and cleans again (tests).
    static void reset();
};

} // namespace orvFinder
