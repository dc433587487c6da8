#pragma once

#include <orv/base_export.h>

#include <orv/AbstractMemory.h>

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QString>

class QObject;

namespace orv {

// A file seen as one block of memory. mapReadOnly or mapReadWrite opens the file; the first
// mem() maps it whole, and the mapping stays until unMap or destruction. A file that another
// program shortens while it is mapped reads as zeros past its new end instead of ending the
// process; unMap reports that.
class ORV_BASE_EXPORT XFileMapper : public AbstractMemory
{
public:
    XFileMapper();
    XFileMapper(const QFileInfo &info, QObject *parent);
    XFileMapper(const QString &fileName, QObject *parent);
    XFileMapper(const XFileMapper &) = delete;
    XFileMapper &operator=(const XFileMapper &) = delete;
    ~XFileMapper() override;

    const char *mem() const override;
    char *mem() override;
    // The file's size; while mapped, the size of the mapping.
    unsigned long long length() const override;
    XByteArray createByteArray() const override;

    void setFileName(const QString &fileName);
    QString fileName() const;
    bool isFileName(const QString &fileName) const;
    bool mapReadOnly();
    bool mapReadWrite();
    bool resize(unsigned long long size);
    bool isMapped() const;
    bool unMap();
    const char *lastChar() const;

private:
    char *mapNow() const;
    // A parent that deleted the file object took the mapping with it: forget it.
    void dropLostMapping() const;

    QPointer<QFile> file;
    mutable uchar *mapPointer = nullptr;
    mutable unsigned long long mapSize = 0;
    mutable int guardHandle = -1;
};

} // namespace orv
