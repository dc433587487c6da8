#pragma once

#include <orv/XContentFilter.h>
#include <orv/XDirInfo.h>
#include <orv/XFileFilter.h>
#include <orv/XRamLayer.h>
#include <orv/base_export.h>

#include <QFileInfo>

#include <memory>
#include <vector>

namespace orv {
namespace find {

// A file in which the content query found something. The layer's records are gone with the
// reader that found them; its marks stay.
struct ORV_BASE_EXPORT XTreeHit
{
    XTreeHit(const QFileInfo &f, XRamLayer &&l)
        : file(f)
        , layer(std::move(l))
    { }
    // Moved, the file is shared, the marks are taken over.
    XTreeHit(XTreeHit &&o) noexcept
        : file(o.file)
        , layer(std::move(o.layer))
    { }
    XTreeHit(const XTreeHit &) = default;
    XTreeHit &operator=(const XTreeHit &) = default;
    XTreeHit &operator=(XTreeHit &&o) noexcept
    {
        file = std::move(o.file);
        layer = std::move(o.layer);
        return *this;
    }

    QFileInfo file;
    XRamLayer layer;
};

// The scan of a folder tree and the content search of its files in one run: the search threads
// take up the files of each folder as soon as the scan has listed it, open them relative to their
// folder and evaluate their own copy of the query. The scan ends as scan_dir followed by
// setup_filtered_files ends, and the files found are the ones a search of that filtered list
// finds.
class ORV_BASE_EXPORT XTreeSearch
{
public:
    XTreeSearch(const XContentFilter &query, int threads);
    ~XTreeSearch();
    XTreeSearch(const XTreeSearch &) = delete;
    XTreeSearch &operator=(const XTreeSearch &) = delete;

    // Scans dir.path into dir as scan_dir(dir.path) and setup_filtered_files(filter, shuffle) do
    // and searches every filtered file; returns the counters of setup_filtered_files with the
    // search's lines, hits and files not searched added. dir.atomicStop ends both early.
    XFindStats run(XDirInfo &dir, const XFileFilter &filter, bool shuffle);

    // The files found by the last run, in no set order.
    const std::vector<XTreeHit> &hits() const;
    std::vector<XTreeHit> takeHits();
    // Bytes of file contents read by the last run.
    quint64 bytesRead() const;

private:
    struct Run;
    XContentFilter query;
    int threads;
    std::vector<XTreeHit> found;
    quint64 bytes = 0;
};

} // namespace find
} // namespace orv
