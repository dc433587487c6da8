#pragma once

#include <orv/XContentFilter.h>
#include <orv/XFileFilter.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {
namespace find {

// The search as the search form describes it: which files take part and what they must contain.
struct ORV_BASE_EXPORT XFilter
{
    bool has_content_filter() const { return contentFilter.hasContents(); }
    bool isValid() const { return true; }
    explicit operator bool() const { return isValid(); }
    QString toString(bool flag = false) const;

    XFileFilter fileFilter;
    XContentFilter contentFilter;
};

} // namespace find
} // namespace orv
