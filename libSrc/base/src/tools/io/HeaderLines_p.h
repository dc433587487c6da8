#pragma once

// Reading a header from a peer, shared by the Qt and the platform sockets. A peer is never
// trusted: a header gets one deadline and one byte budget, lines are taken only whole and only
// up to their limit, and a CR or NUL inside a line refuses the header.

#include <QByteArray>
#include <QDeadlineTimer>

class QTcpSocket;

namespace orv {

struct Socket;

namespace detail {

constexpr int headerByteCap = 16 * 1024;
constexpr qint64 headerDeadlineMs = 10000;

enum class LineRead { Line, TimedOut, Closed, TooLong, TooBig, BadByte };

// The bounds of one header read.
struct HeaderBounds
{
    unsigned int maxLines; // non-empty lines, the first line included; 0: no limit
    int lineLimit; // bytes of one line without its line end
    int budget = headerByteCap; // bytes left for the whole header
    QDeadlineTimer deadline {headerDeadlineMs};
};

// One line without its line end (LF or CR LF). Waits only while no whole line is at hand.
LineRead readHeaderLine(QTcpSocket &sock, QByteArray &line, HeaderBounds &bounds);
LineRead readHeaderLine(Socket &sock, QByteArray &line, HeaderBounds &bounds);

struct HeaderRead
{
    LineRead status = LineRead::Line;
    bool tooManyLines = false;
    unsigned int linesRead = 0;
    // Every line read with CR LF after it, and the closing CR LF when the header is complete.
    QByteArray text;

    bool ok() const { return status == LineRead::Line && !tooManyLines; }
};

// Lines up to the first empty one.
template<typename Sock>
HeaderRead collectHeader(Sock &sock, HeaderBounds &bounds)
{
    HeaderRead r;
    QByteArray line;
    for (;;) {
        r.status = readHeaderLine(sock, line, bounds);
        if (r.status != LineRead::Line)
            return r;
        ++r.linesRead;
        if (line.isEmpty())
            break;
        if (bounds.maxLines != 0 && r.linesRead > bounds.maxLines) {
            r.tooManyLines = true;
            return r;
        }
        r.text += line;
        r.text += "\r\n";
    }
    r.text += "\r\n";
    return r;
}

// The texts of one reader's failures: the time-outs of the first and of a later line and the
// line limit keep their reader's own words.
struct HeaderTexts
{
    const char *prefix;
    const char *firstTimeout;
    const char *laterTimeout;
    const char *tooManyLines;
};

// One WARNING line for a failed read.
void logHeaderFailure(const HeaderRead &r, const HeaderBounds &bounds, const HeaderTexts &texts);

} // namespace detail
} // namespace orv
