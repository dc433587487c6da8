#pragma once

#include <orv/base_export.h>

#include <orv/XRecord.h>

#include <QFileInfo>
#include <QString>

#include <vector>

namespace orv {

// A MIME type: type, subtype, named parameters and where the data came from. Built from file
// names by a fixed extension table or read from its text form. Moving swaps with the source.
class ORV_BASE_EXPORT XMimeType
{
public:
    XMimeType() = default;
    XMimeType(const QString &type, const QString &subType);
    XMimeType(const XMimeType &other) = default;
    XMimeType(XMimeType &&other) noexcept;
    XMimeType &operator=(const XMimeType &other) = default;
    XMimeType &operator=(XMimeType &&other) noexcept;
    ~XMimeType();

    // Type and subtype only, case-sensitively.
    bool operator==(const XMimeType &other) const;
    bool operator!=(const XMimeType &other) const { return !(*this == other); }
    // Empties type, subtype and parameters; the url stays.
    void clear();

    static XMimeType fromFileExtension(const QString &ext);
    static XMimeType fromFile(const QString &strFile);
    static XMimeType fromFile(const QFileInfo &info);
    static XMimeType fromString(const QString &strMime);

    QString type() const { return mType; }
    QString subType() const { return mSubType; }
    QString url() const { return mUrl; }
    XRecord &parameter() { return mParameter; }
    XRecord parameter() const { return mParameter; }
    void setURL(const QString &url) { mUrl = url; }
    void setFileExtension(const QString &ext);
    void setOrvMime();

    bool hasType() const { return !mType.isEmpty(); }
    bool hasSubType() const { return !mSubType.isEmpty(); }
    bool hasURL() const { return !mUrl.isEmpty(); }
    bool hasParameter() const { return mParameter.countAttributes() > 0; }
    bool isType(const QString &t) const { return mType == t; }
    bool isSubType(const QString &s) const { return mSubType == s; }
    bool isApplication() const;
    bool isAudio() const;
    bool isImage() const;
    bool isMultipart() const;
    bool isText() const;
    bool isVideo() const;
    bool isAudioMP3() const;
    bool isSubType_gif() const;
    bool isSubType_jpeg() const;
    bool isSubType_mp4() const;
    bool isSubType_mpeg() const;
    bool isSubType_png() const;
    bool isSubType_xorv() const;
    bool isSubType_octet_stream() const;
    bool isDefault() const;
    bool isOrvMime() const;
    bool isQtImage() const;
    bool isMime(const QString &) const { return false; }

    std::vector<QString> getFileExtensions() const;
    QString getFileExtension() const;
    QString toString() const;
    void show(unsigned indent) const;

private:
    // application/octet-stream, the answer for everything unknown.
    static const XMimeType &mtDefault();
    void swap(XMimeType &other) noexcept;

    QString mType;
    QString mSubType;
    XRecord mParameter;
    QString mUrl;
};

} // namespace orv
