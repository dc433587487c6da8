#include <orv/StoredFile.h>

#include <orv/NumberFormat.h>
#include <orv/XStringStream.h>

#include <QFileInfo>

namespace orv {

StoredFile::State StoredFile::check(const QString &path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return info.isSymLink() ? NotRegular : Missing;
    if (!info.isFile())
        return NotRegular;
    return info.size() > maxBytes ? TooLarge : Regular;
}

QString StoredFile::reason(const QString &path, State state, qint64 maxBytes)
{
    switch (state) {
    case Missing:
    case Regular:
        return QString();
    case NotRegular:
        return QFileInfo(path).isDir() ? QStringLiteral("is a folder")
                                       : QStringLiteral("is no regular file");
    case TooLarge:
        return xprintF("holds $ bytes, more than $", format1000(QFileInfo(path).size()),
                       format1000(maxBytes));
    }
    return QString();
}

} // namespace orv
