#pragma once

#include <orv/base_export.h>

#include <orv/AbstractReceiver.h>

#include <QString>

#include <cstdio>

namespace orv {

// A receiver that reads one file from start to end, without ever waiting: an empty read closes
// the file and ends the data.
class ORV_BASE_EXPORT ReceiverFile : public AbstractReceiver
{
public:
    ReceiverFile() = default;
    ReceiverFile(const ReceiverFile &) = delete;
    ReceiverFile &operator=(const ReceiverFile &) = delete;

    // Opens path for reading (closing a file still open first); false when it cannot be opened.
    bool openFile(const QString &path);
    // The next bytes of the file; -1 once the file's length is handed out or the file is closed.
    int receive(void *buf, int len, int flags) override;
    // Closes the file when open; always 0.
    int closeReceiver() override;
    ~ReceiverFile() override;

    bool isOpen() const { return file != nullptr; }
    long long getBytesRead() const { return bytesRead; }

private:
    QString fileName;
    std::FILE *file = nullptr;
    long long fileLength = 0;
    long long bytesRead = 0;
};

} // namespace orv
