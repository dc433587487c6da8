#pragma once

#include <orv/base_export.h>

#include <QString>

#include <cstdio>

namespace orv {

// A small owner of a C stream for writing UTF-8 text files, with lines of random capital
// letters for test data and names of files in the user's temporary folder.
class ORV_BASE_EXPORT XFile
{
public:
    // Only WRITE opens a file (text mode, truncating); the others leave the object closed.
    enum MODE : int { NONE = 0, READ = 1, WRITE = 2 };

    XFile(const QString &name, MODE mode);
    virtual ~XFile();

    // One stream has one owner: a copy would close it twice.
    XFile(const XFile &) = delete;
    XFile &operator=(const XFile &) = delete;
    XFile(XFile &&other) noexcept;
    XFile &operator=(XFile &&other) noexcept;

    explicit operator bool() const { return fp != nullptr; }

    // Writing on a closed file ends the program (a caller tests the bool conversion first).
    bool write(const QString &text, bool newline);
    bool write_cstring(const char *text);
    // count lines of len random capital letters, each numbered "000001_" onwards when asked.
    bool write_random_line(unsigned int len, int count, bool numbered);

    static QString createTmpFileName(const QString &name);
    static QString createTmpFileName(unsigned int len, bool txt);

private:
    void close();

    FILE *fp = nullptr;
    QString name;
    MODE mode;
};

} // namespace orv
