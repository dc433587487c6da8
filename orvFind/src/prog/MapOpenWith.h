#pragma once

#include "prog/OpenWith.h"

#include <QString>

#include <map>

namespace orv {
class XNode;
}

// The process-wide binding of file extensions to the applications files of that extension open
// with. Keys are compared exactly, letter case included. GUI thread only.
class MapOpenWith
{
public:
    static MapOpenWith &instance();

    // Binds a copy of the record; the copy carries no state of an earlier run.
    void add_OpenWith(const QString &ext, const orvFinder::OpenWith &ow);
    const orvFinder::OpenWith &get_OpenWith(const QString &ext) const;
    bool has_OpenWith(const QString &ext) const;
    bool remove_OpenWith(const QString &ext);
    std::size_t size() const { return map.size(); }
    // A new "MapOpenWith" element with one "OW" child per binding; the caller owns it.
    orv::XNode *toNode() const;
    // Adds the bindings of the open-with file named by the configuration record.
    static void load();
    // Adds the bindings of that open-with file.
    static void load(const QString &path);
    // Replaces the bindings in memory by those of that open-with file, so that each binding
    // holds its application as the file now describes it (after the applications were edited).
    static void reload(const QString &path);
    // Rewrites the "MapOpenWith" element of the open-with file named by the configuration record
    // with the bindings in memory; the rest of the file stays. A missing or damaged file is
    // written anew (a damaged one kept aside first). False when it could not be written (the
    // bindings stay in memory).
    static bool save();
    // The same for that open-with file.
    static bool save(const QString &path);
    // Replaces the "MapOpenWith" elements of an open-with tree by the bindings in memory.
    static bool write_into(orv::XNode *root);
    // Drops every binding (tests).
    void clear() { map.clear(); }

private:
    MapOpenWith() = default;

    std::map<QString, orvFinder::OpenWith> map;
};
