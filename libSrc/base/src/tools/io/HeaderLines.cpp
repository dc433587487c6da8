/*
 * Reads one header line at a time from a Qt socket or a platform socket and gives a failed read
 * its log line. Both readers keep the same rules but differ in method: one waits until a whole
 * line is buffered, the other takes single bytes. Each line draws on the budget and deadline in
 * HeaderBounds, so one bounds object must serve a whole header.
 */
#include "tools/io/HeaderLines_p.h"

#include <orv/Logger.h>
#include <orv/Socket.h>

#include <QTcpSocket>

#include <algorithm>
#include <climits>

namespace orv::detail {

namespace {

// Strips the line end and checks what is left.
LineRead finishLine(QByteArray &line, int lineLimit)
{
    // Expects a line that ends in LF. One CR before it belongs to the line end; a second one stays
    // and gives BadByte.
    line.chop(1); // LF
    if (line.endsWith('\r'))
        line.chop(1);
    // Still needed after the readers' own limits: with a limit of 1024, 1025 bytes and a bare LF
    // get this far.
    if (line.size() > lineLimit)
        return LineRead::TooLong;
    if (line.contains('\r') || line.contains('\0'))
        return LineRead::BadByte;
    return LineRead::Line;
}

int remainingMs(const QDeadlineTimer &deadline)
{
    const qint64 left = deadline.remainingTime();
    // 0 means that no time is left. A deadline without end reports -1 and would also give 0, so
    // the bounds need a finite one.
    return int(std::clamp<qint64>(left, 0, INT_MAX));
}

} // namespace

LineRead readHeaderLine(QTcpSocket &sock, QByteArray &line, HeaderBounds &bounds)
{
    line.clear();
    while (!sock.canReadLine()) {
        const qint64 buffered = sock.bytesAvailable();
        // With a limit of 1024 at most 1025 bytes, content and CR, can stand before the LF.
        if (buffered > qint64(bounds.lineLimit) + 1)
            return LineRead::TooLong; // no line end can come within the limit
        if (buffered >= bounds.budget)
            return LineRead::TooBig;
        if (bounds.deadline.hasExpired())
            return LineRead::TimedOut;
        // Asked again after a failed wait, since a last whole line may have arrived together with
        // the close.
        if (!sock.waitForReadyRead(remainingMs(bounds.deadline)) && !sock.canReadLine()) {
            if (sock.state() != QAbstractSocket::ConnectedState)
                return LineRead::Closed;
            if (bounds.deadline.hasExpired())
                return LineRead::TimedOut;
        }
    }
    // Content, CR and LF; readLine keeps one byte of its size for a terminator.
    line = sock.readLine(qint64(bounds.lineLimit) + 3);
    bounds.budget -= line.size();
    if (bounds.budget < 0)
        return LineRead::TooBig;
    if (!line.endsWith('\n'))
        return LineRead::TooLong;
    return finishLine(line, bounds.lineLimit);
}

LineRead readHeaderLine(Socket &sock, QByteArray &line, HeaderBounds &bounds)
{
    line.clear();
    // The socket's own receive time-out is shortened to the header's deadline and put back.
    const int saved = sock.receiveTimeout();
    int current = saved;
    LineRead result = LineRead::Line;
    for (;;) {
        if (bounds.budget <= 0) {
            result = LineRead::TooBig;
            break;
        }
        const int left = remainingMs(bounds.deadline);
        if (left <= 0) {
            result = LineRead::TimedOut;
            break;
        }
        // The time-out is touched only when the remaining time is shorter than the one in force,
        // or when that is 0. A negative saved value is left alone.
        if (saved >= 0 && (current == 0 || left < current)) {
            sock.setTimeoutMilliSeconds(unsigned(left), true);
            current = left;
        }
        unsigned char c = 0;
        if (sock.receive(&c, 1, 0) < 1) {
            const ReceiveEnd end = sock.lastReceiveEnd();
            result = end == ReceiveEnd::Closed || end == ReceiveEnd::Failed ? LineRead::Closed
                                                                            : LineRead::TimedOut;
            break;
        }
        --bounds.budget;
        if (c == '\n') {
            line += char(c);
            result = finishLine(line, bounds.lineLimit);
            break;
        }
        // The line may hold one byte over the limit, which can be the CR; a further byte other
        // than LF is too much.
        if (line.size() > bounds.lineLimit) {
            result = LineRead::TooLong;
            break;
        }
        line += char(c);
    }
    if (current != saved)
        sock.setTimeoutMilliSeconds(unsigned(saved), true);
    return result;
}

void logHeaderFailure(const HeaderRead &r, const HeaderBounds &bounds, const HeaderTexts &texts)
{
    // Tested first, because status is still Line in this case and the switch would stay silent.
    if (r.tooManyLines) {
        Logger::logFormatted<WARNING>(texts.tooManyLines);
        return;
    }
    switch (r.status) {
    case LineRead::Line:
        return;
    case LineRead::TimedOut:
        Logger::logFormatted<WARNING>(r.linesRead == 0 ? texts.firstTimeout : texts.laterTimeout);
        return;
    case LineRead::Closed:
        Logger::logFormatted<WARNING>("$, closed by the peer after $ lines", texts.prefix,
                                      r.linesRead);
        return;
    case LineRead::TooLong:
        Logger::logFormatted<WARNING>("$, line longer than $ bytes", texts.prefix,
                                      bounds.lineLimit);
        return;
    case LineRead::TooBig:
        Logger::logFormatted<WARNING>("$, header longer than $ bytes", texts.prefix, headerByteCap);
        return;
    case LineRead::BadByte:
        Logger::logFormatted<WARNING>("$, CR or NUL inside line $", texts.prefix, r.linesRead + 1);
        return;
    }
}

} // namespace orv::detail
