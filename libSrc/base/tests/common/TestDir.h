#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace orvtest {

// A temporary folder that removes itself, with helpers to lay out fixtures inside it.
class TestDir : public QTemporaryDir
{
public:
    TestDir() : QTemporaryDir(QDir::tempPath() + QStringLiteral("/orvtest-XXXXXX")) {}

    // Absolute path of a relative name inside the folder.
    QString file(const QString &name) const { return QTemporaryDir::filePath(name); }

    // Writes a file (making its folders); returns its absolute path, or an empty string on failure.
    QString createFile(const QString &name, const QByteArray &contents = QByteArray()) const
    {
        const QString path = file(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
            return QString();
        return path;
    }

    // Makes a folder (and its parents); returns its absolute path, or an empty string on failure.
    QString createDir(const QString &name) const
    {
        const QString path = file(name);
        return QDir().mkpath(path) ? path : QString();
    }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace orvtest
