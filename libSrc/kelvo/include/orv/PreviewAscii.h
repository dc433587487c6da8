#pragma once

#include <orv/FileTools.h>
#include <orv/kelvo_export.h>

#include <QString>

#include <unordered_set>

namespace orv {

// The framework's text preview.
class ORV_KELVO_EXPORT PreviewAscii
{
public:
    // The suffixes (lower case, without the dot) of the files that count as text files.
    static std::unordered_set<QString, QHashString> get_text_file_extensions();
};

} // namespace orv
