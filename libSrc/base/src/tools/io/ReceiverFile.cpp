/*
 * Feeds the bytes of one file to a reader through receive. openFile drops an earlier file and
 * notes the length, which bounds later reads: once bytesRead reaches it, receive answers -1. An
 * early end or a read error closes the file and gives 0, after which further calls give -1 as
 * well.
 */
#include <orv/ReceiverFile.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>

#include <QFile>

#include <cerrno>

namespace orv {

bool ReceiverFile::openFile(const QString &path)
{
    closeReceiver();
    bytesRead = 0;
    fileLength = getFileLength(path);
    fileName = path;
    file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        Logger::logFormatted<ERROR>("ReceiverFile::open, problems open file '$'", path);
    return file != nullptr;
}

int ReceiverFile::receive(void *buf, int len, int /*flags*/)
{
    if (!file || bytesRead >= fileLength)
        return -1;
    if (!buf || len < 1)
        return 0;
    // fread need not set errno at a plain file end, so a stale value has to be cleared first.
    errno = 0;
    const size_t n = std::fread(buf, 1, size_t(len), file);
    if (n > 0) {
        bytesRead += (long long)n;
        return int(n);
    }
    // The file ended before its length at opening, or reading failed: the data ends here.
    const int err = errno;
    if (err == 0)
        Logger::logFormatted<DEBUG>("::readTheArray, posMemory:$", (long long)std::ftell(file));
    if (!std::feof(file))
        Logger::logFormatted<DEBUG>(
            "ReceiverFile::receive, , r:$, within file '$', errno:$, try to close file", 0,
            fileName, err);
    else
        Logger::logFormatted<DEBUG>("ReceiverFile::receive, within file '$' EOF, close file now!",
                                    fileName);
    closeReceiver();
    return 0;
}

int ReceiverFile::closeReceiver()
{
    // Clearing file lets openFile, receive and the destructor all call this without closing twice.
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    return 0;
}

ReceiverFile::~ReceiverFile()
{
    closeReceiver();
}

} // namespace orv
