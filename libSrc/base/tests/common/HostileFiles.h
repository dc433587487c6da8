#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace orvtest {

// Things a user's stored file can be replaced by, each made in the file's place: no reader may
// block on them, read them whole or take them for the file.
struct HostileFile
{
    std::string name;
    std::function<bool(const QString &path)> make;
};

inline bool makeSparseFile(const QString &path, qint64 bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(bytes);
}

inline std::vector<HostileFile> hostileFiles()
{
    return {
        {"fifo", [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        {"link to /dev/zero",
         [](const QString &p) { return ::symlink("/dev/zero", QFile::encodeName(p).constData()) == 0; }},
        {"sparse 100 MB", [](const QString &p) { return makeSparseFile(p, 100LL * 1000 * 1000); }},
    };
}

// A damaged form of a file, made the same way.
using DamagedFile = HostileFile;

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline std::vector<DamagedFile> damagedForms(const QByteArray &good)
{
    return {
        {"empty", [](const QString &p) { return writeBytes(p, QByteArray()); }},
        {"truncated", [good](const QString &p) { return writeBytes(p, good.left(good.size() / 2)); }},
        {"random bytes",
         [](const QString &p) {
             QByteArray bytes;
             unsigned x = 12345;
             for (int i = 0; i < 3000; ++i) {
                 x = x * 1103515245u + 12345u;
                 bytes.append(char(x >> 16));
             }
             return writeBytes(p, bytes);
         }},
        {"folder", [](const QString &p) { return QDir().mkpath(p); }},
    };
}

} // namespace orvtest
