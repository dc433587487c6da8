#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>

#include <sys/mount.h>

namespace orvtest {

// A small file system of its own, mounted for a test and gone with it: one that fills up, or
// one that turns read-only. Mounting needs the right to mount (root); error says why not.
class TmpfsMount
{
public:
    explicit TmpfsMount(const QString &path, const char *options = "size=64k")
        : where(QFile::encodeName(path))
    {
        mounted = ::mount("tmpfs", where.constData(), "tmpfs", 0, options) == 0;
        error = mounted ? 0 : errno;
    }
    ~TmpfsMount()
    {
        if (mounted)
            ::umount2(where.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    // Takes up what room is left, so the next write finds none.
    bool fill() const
    {
        QFile filler(QFile::decodeName(where) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) { }
        return filler.error() != QFileDevice::NoError;
    }
    // From now on every change of the file system fails with EROFS; what is on it stays readable.
    bool makeReadOnly()
    {
        const bool done =
            ::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        error = done ? 0 : errno;
        return done;
    }

    QByteArray where;
    bool mounted = false;
    int error = 0;
};

} // namespace orvtest
