#pragma once

#include <orv/XRecord.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

// Named text values parsed from one line of "--name value" pairs; a name without a value gets
// the marker "NIX". Used for the environment of child processes.
class ORV_BASE_EXPORT XArgs : public XRecord
{
public:
    XArgs();
    XArgs(const XArgs &) = default;
    XArgs &operator=(const XArgs &) = default;
    ~XArgs() override;

    // The value of a name given without one.
    static const QString &strKeyOnly();

    using XRecord::fromString;
    // Adds the pairs of the line; quoted values (double or single quotes) stay one word.
    void fromString(const QString &text);
    QString operator[](const QString &name) const;
    explicit operator bool() const { return hasAttributes(); }
    void setKeyOnly(const QString &name);
    // Replaces "$(name)" references to this record's own attributes; others stay as written.
    QString replacedEnvironment(const QString &text) const;
    void show(unsigned indent) const;
    QString toString() const override;
};

} // namespace orv
