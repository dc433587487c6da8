#pragma once

// Opening a file to read it whole: shared by the loads of XMem and XByteArray.

#include <orv/FailureChecks.h>
#include <orv/FileReader.h>
#include <orv/Logger.h>
#include <orv/XError.h>

#include <QString>

#include <cerrno>

namespace orv::detail {

// The C runtime's reason when it left one, else the framework's read/write code.
inline void storeErrno(XError &e, int err)
{
    if (err != 0)
        e.setErrno(err);
    else
        e.setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
}

// Opens path in reader and returns the file's length; 0 after an ERROR line, with the reason in
// errors, when it cannot be opened or is empty.
inline unsigned long long openWholeFile(FileReader &reader, const QString &path, XError &errors)
{
    if (!reader.open(path)) {
        const int err = errno;
        Logger::logFormatted<ERROR>("XMem::loadFromFile, cannot open file '$' for reading", path);
        storeErrno(errors, err);
        return 0;
    }
    const int64_t fileLength = reader.getLenOfBlock();
    if (fileLength <= 0) {
        Logger::logFormatted<ERROR>(
            "XMem::loadFromFile, cannot open file '$' for reading, file is empty - 0 bytes", path);
        errors.setOrvError(ORV_ERROR_CANNOT_READ_RESOURCE);
        return 0;
    }
    return static_cast<unsigned long long>(fileLength);
}

} // namespace orv::detail
