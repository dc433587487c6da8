/*
 * Replaces Qt's message output: a message that contains one of the filter texts is dropped, the
 * others go to stderr.
 */
#include <orv/ConsoleFilterQt.h>

#include <cstdio>
#include <cstring>

namespace orv {

QList<const char *> ConsoleFilterQt::listPointer;
bool ConsoleFilterQt::flagIni = false;

void ConsoleFilterQt::install(const QList<const char *> &filters)
{
    // Only the first call counts; filters of later calls are ignored.
    if (flagIni)
        return;
    flagIni = true;
    // Stores pointers, so the texts must live as long as messages may arrive.
    listPointer.append(filters);
    qInstallMessageHandler(daMessageOut);
}

void ConsoleFilterQt::daMessageOut(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // One buffer per thread, so messages of two threads never mix.
    thread_local char messageBuffer[MAX_MSG];
    const QByteArray bytes = message.toUtf8();
    const size_t n = std::min(size_t(bytes.size()), size_t(MAX_MSG - 1));
    std::memcpy(messageBuffer, bytes.constData(), n);
    messageBuffer[n] = '\0';
    for (const char *filter : qAsConst(listPointer)) {
        if (filter && std::strstr(messageBuffer, filter))
            return;
    }
    std::fprintf(stderr, "%s\n", messageBuffer);
}

} // namespace orv
