#pragma once

#include <orv/base_export.h>

#include <orv/XMem.h>
#include <orv/XMimeType.h>

#include <QFileInfo>
#include <QString>

namespace orv {

// A memory block that knows what it holds: its MIME type, whose url names the file the bytes
// came from. Setting new bytes clears the type (the url stays).
class ORV_BASE_EXPORT XMemFile : public XMem
{
public:
    XMemFile() = default;
    explicit XMemFile(unsigned long long count, int fill = -1);
    XMemFile(const std::string &text);
    XMemFile(const char *text);
    XMemFile(const QString &text);
    XMemFile(const QByteArray &bytes);
    // Copies keep the serial number; moves exchange the MIME types.
    XMemFile(const XMemFile &other);
    XMemFile(XMemFile &&other) noexcept;
    XMemFile &operator=(const XMemFile &other);
    XMemFile &operator=(XMemFile &&other) noexcept;
    ~XMemFile() override;

    using XMem::set_raw_data;
    using XMem::setString;
    void setString(const char *text) override;
    void set_raw_data(const void *source, unsigned long long count) override;
    void clear() override;
    // A whole-file load (maxCount 0) takes the type from the file's extension.
    bool loadFromFile(const QString &path, unsigned long long maxCount) override;

    XMimeType getMimeType() { return mimeType; }
    const XMimeType &getMimeType() const { return mimeType; }
    bool hasMimeType() const { return mimeType.hasType(); }
    void setMimeType(const XMimeType &type) { mimeType = type; }
    QString asString() const;

    // The file as text followed by one NUL character (the block's terminator), or empty.
    static QString fromFile(const QString &path);
    static QString fromFile(const QFileInfo &info);

private:
    XMimeType mimeType;
};

} // namespace orv
