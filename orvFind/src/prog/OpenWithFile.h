#pragma once

#include <QFileInfo>

#include <functional>
#include <memory>

namespace orv {
class XNode;
}

namespace orvFinder {

// Changes of the open-with file that must not fail on a missing or damaged file.
class OpenWithFile
{
public:
    // Whether a parsed tree is one of the open-with file's: its root is "OVOpenWithInterface".
    static bool is_open_with_tree(const orv::XNode *root);

    // A file that does not read as an open-with file (no XML, or another root than
    // "OVOpenWithInterface") is kept aside (StoredFile::keepDamaged; WARNING, caller in the line).
    // False (ERROR) when it cannot be moved; true for a missing or readable file, whose tree
    // then goes to parsed when asked for (null for a missing or moved file).
    static bool keep_damaged_aside(const QFileInfo &file, const char *caller,
                                   std::unique_ptr<orv::XNode> *parsed = nullptr);

    // Loads the file, lets edit change its tree and saves it when edit returns true. A missing
    // file, or one that did not parse (kept aside first), is written anew as an
    // "OVOpenWithInterface" root holding the bindings in memory; edit is not asked then.
    static bool transact(const QFileInfo &file, const std::function<bool(orv::XNode *root)> &edit);
};

} // namespace orvFinder
