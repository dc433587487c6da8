/*
 * Writes text to a file through a stdio handle that the object owns: opened in the constructor for
 * WRITE, closed by close, the destructor or a move assignment. The write methods report whether
 * fprintf took the text, which may stay in the stdio buffer until close. The createTmpFileName
 * overloads only compose a path in the temp folder and create no file.
 */
#include <orv/XFile.h>

#include <orv/FailureChecks.h>
#include <orv/MersenneTwister.h>

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>

namespace orv {

XFile::XFile(const QString &name, MODE mode)
    : name(name)
    , mode(mode)
{
    // Text mode adds nothing here: lines end with a line feed only.
    if (mode == WRITE)
        fp = std::fopen(QFile::encodeName(name).constData(), "w");
}

XFile::~XFile()
{
    close();
}

XFile::XFile(XFile &&other) noexcept
    : fp(other.fp)
    , name(std::move(other.name))
    , mode(other.mode)
{
    // Without this both objects would close the same handle.
    other.fp = nullptr;
}

XFile &XFile::operator=(XFile &&other) noexcept
{
    // Self-assignment would otherwise close the file and lose the handle.
    if (this != &other) {
        close();
        fp = other.fp;
        other.fp = nullptr;
        name = std::move(other.name);
        mode = other.mode;
    }
    return *this;
}

void XFile::close()
{
    if (fp) {
        std::fclose(fp);
        fp = nullptr;
    }
}

bool XFile::write(const QString &text, bool newline)
{
    if (!fp)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("fp == NULL"));
    const QByteArray bytes = text.toUtf8();
    // The text goes in as an argument, so percent signs stay as they are; a zero character ends it
    // early.
    return std::fprintf(fp, newline ? "%s\n" : "%s", bytes.constData()) >= 0;
}

bool XFile::write_cstring(const char *text)
{
    if (!fp)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("fp == NULL"));
    if (!text)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("pData == NULL"));
    return std::fprintf(fp, "%s", text) >= 0;
}

bool XFile::write_random_line(unsigned int len, int count, bool numbered)
{
    if (!fp)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("fp == NULL"));
    if (count == 0)
        return true;
    MersenneTwister twister(true, 65536);
    bool ok = true;
    for (int i = 1; i <= count; ++i) {
        if (numbered && std::fprintf(fp, "%06d_", i) < 0)
            ok = false;
        if (std::fprintf(fp, "%s\n", twister.randString(len)) < 0)
            ok = false;
    }
    return ok;
}

QString XFile::createTmpFileName(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QLatin1Char('/') + name;
}

QString XFile::createTmpFileName(unsigned int len, bool txt)
{
    MersenneTwister twister(true, 65536);
    QString name = QString::fromLatin1(twister.randString(len));
    // The suffix comes on top of len.
    if (txt)
        name += QStringLiteral(".txt");
    return createTmpFileName(name);
}

} // namespace orv
