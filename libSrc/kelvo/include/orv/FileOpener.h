#pragma once

#include <orv/kelvo_export.h>

#include <QFileInfo>
#include <QString>

namespace orv {

// Something that opens a file: a preview, the main window or a results panel. The order of the
// virtual operations is fixed, because the application calls its own openers through it.
class ORV_KELVO_EXPORT FileOpener
{
public:
    virtual bool open_file(const QFileInfo &file) = 0;
    virtual QString name() = 0;
    virtual FileOpener *fileOpener_parent() { return nullptr; }

    // Exact, case-sensitive comparison with name().
    bool is_name(const QString &text) const;

protected:
    FileOpener() = default;
    FileOpener(const FileOpener &) = default;
    FileOpener &operator=(const FileOpener &) = default;
    // Not virtual, so protected: nothing deletes an opener through this interface.
    ~FileOpener() = default;
};

} // namespace orv
