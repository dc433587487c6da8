/*
 * Runs a serial port with 8 data bits, no parity and one stop bit, and passes Qt's ready and error
 * signals on to listener lists. Reading and writing block the calling thread in a row of waits,
 * and a wait is cut to what is left of one overall limit, so that many short waits share it.
 * openSerial has to succeed before the read and send calls can move data.
 */
#include <orv/XSerialPort.h>

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>

#include <algorithm>
#include <climits>

namespace orv {

namespace {

// Milliseconds left of a limit that began at start (0 once it has passed).
unsigned int msLeft(unsigned long long start, unsigned int limitMs)
{
    const unsigned long long spent = getMilliseconds() - start;
    // The subtraction runs only below the limit, so it can't wrap: with a limit of 100, 30 ms
    // spent leave 70, and 130 ms spent leave 0.
    return spent >= limitMs ? 0u : static_cast<unsigned int>(limitMs - spent);
}

// Qt takes a negative wait as one without a time limit. Values above INT_MAX are therefore capped
// before the cast: 4294967295 becomes 2147483647, not -1.
int waitArgument(unsigned int ms)
{
    return static_cast<int>(std::min<unsigned int>(ms, INT_MAX));
}

} // namespace

XSerialPort::XSerialPort(QObject *parent)
    : QSerialPort(parent)
{
    connect(this, &QSerialPort::readyRead, this, [this] { listenerReadyRead.fire(); });
    connect(this, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { listenerError.fire(error); });
}

XSerialPort::~XSerialPort()
{
    // The base closes the port after the listener lists are gone; its signals must not reach
    // them then.
    disconnect(this, nullptr, this, nullptr);
}

bool XSerialPort::openSerial(const QString &portName, unsigned int baud)
{
    setPortName(portName);
    // A rate of 0 or above INT_MAX is refused before the cast to a signed number could change it.
    const bool rateOk = baud > 0 && baud <= static_cast<unsigned int>(INT_MAX)
        && setBaudRate(static_cast<qint32>(baud), QSerialPort::AllDirections);
    setDataBits(QSerialPort::Data8);
    setParity(QSerialPort::NoParity);
    setStopBits(QSerialPort::OneStop);
    setFlowControl(QSerialPort::NoFlowControl);
    // The port isn't opened at all after a refused rate. The settings above are made first, so the
    // port has them from the moment it opens.
    if (!rateOk || !open(QIODevice::ReadWrite)) {
        Logger::logFormatted<ERROR>("XSerialPort::openSerial, cannot open ser port, params $,$ 8N1",
                                    portName, baud);
        return false;
    }
    if (atomicFlagDebug)
        Logger::logFormatted<DEBUG>("XSerialPort::openSerial, $,$ 8N1 OK", portName, baudRate());
    return true;
}

// Collects bytes until the line stays silent, onByte interrupts, or maxBytes or maxMs is reached.
// firstWaitMs is the silence allowed before the first byte, nextWaitMs the silence after that.
// What was gathered is returned in all these cases, and an empty array means that nothing was
// read.
QByteArray XSerialPort::readAllTheBytes(unsigned int firstWaitMs, unsigned int nextWaitMs,
                                        std::function<void(XAtomic<bool> &)> onByte, int maxBytes,
                                        unsigned int maxMs)
{
    QByteArray result;
    const unsigned long long start = getMilliseconds();
    XAtomic<bool> interrupted(false);
    bool limited = false;
    // Bytes already buffered by an earlier wait count: waitForReadyRead only sees new ones.
    if (bytesAvailable() > 0
        || waitForReadyRead(waitArgument(std::min(firstWaitMs, msLeft(start, maxMs))))) {
        unsigned int waitMs = firstWaitMs;
        while (!interrupted) {
            // Swaps in nextWaitMs on the first pass. If both waits are equal, the test holds on
            // later passes too and only repeats the debug line.
            if (waitMs == firstWaitMs) {
                waitMs = nextWaitMs;
                if (atomicFlagDebug)
                    Logger::logFormatted<DEBUG>(
                        "XSerialPort::readAllTheBytes, byte reading now ...");
            }
            while (bytesAvailable() > 0 && !interrupted) {
                // Tested before the byte is taken, so a byte over the limit stays in the port's
                // buffer for a later call. Exactly maxBytes bytes with nothing behind them don't
                // count as limited yet.
                if (result.size() >= maxBytes || msLeft(start, maxMs) == 0) {
                    limited = true;
                    break;
                }
                char c = 0;
                if (!getChar(&c)) {
                    if (atomicFlagDebug)
                        Logger::logFormatted<DEBUG>(
                            4, "XSerialPort::readAllTheBytes, data.size() == 0");
                    break;
                }
                result.append(c);
                // Called after the append, so the byte that makes the callback interrupt is still
                // part of the result.
                if (onByte)
                    onByte(interrupted);
            }
            if (limited || interrupted)
                break;
            // A wait cut short by the time limit ends the reading as the limit does.
            const unsigned int left = msLeft(start, maxMs);
            // With 40 ms left and a wait of 100, the wait is cut to 40 and its timeout counts as
            // the limit. With 500 ms left, the same timeout is just the end of the data.
            const bool cut = left < waitMs;
            if (!waitForReadyRead(waitArgument(cut ? left : waitMs))) {
                limited = cut;
                break;
            }
        }
    }
    if (interrupted)
        Logger::logFormatted<WARNING>("XSerialPort::readAllTheBytes, interrupted");
    if (limited)
        Logger::logFormatted<WARNING>(
            "XSerialPort::readAllTheBytes, stopped at $ bytes after $ ms",
            format1000(result.size()),
            format1000(static_cast<long long>(getMilliseconds() - start)));
    if (atomicFlagDebug && !result.isEmpty())
        Logger::logFormatted<DEBUG>("XSerialPort::readAllTheBytes, $ within $ ms",
                                    format1000(result.size()),
                                    format1000(static_cast<long long>(getMilliseconds() - start)));
    return result;
}

// Without wait, true means only that the port took all bytes into its queue, not that they have
// gone out. With wait, it also needs the queue to run empty within 30 seconds.
bool XSerialPort::sendQByteArray(const QByteArray &bytes, bool wait)
{
    const qint64 written = write(bytes);
    if (written == -1)
        Logger::logFormatted<ERROR>("XSerialPort::sendQByteArray, cannot write $ bytes",
                                    bytes.size());
    bool complete = written == bytes.size();
    if (wait) {
        // The wait stands left of the && so that it also runs after a short write, for the part
        // that was accepted.
        complete = waitForAllWritten(30000) && complete;
        if (atomicFlagDebug)
            Logger::logFormatted<DEBUG>("XSerialPort::sendQByteArray, $ bytes written", written);
    }
    return complete;
}

bool XSerialPort::sendStringAsAscii(const QString &text, bool wait)
{
    // Characters up to U+00FF go out as one byte each; Latin-1 has no byte for those above.
    return sendQByteArray(text.toLatin1(), wait);
}

bool XSerialPort::waitForAllWritten(int ms)
{
    // Each wait returns after one piece; the limit holds for all of them.
    const unsigned long long start = getMilliseconds();
    // A zero or negative ms becomes a limit of 0: nothing is waited for, and the result only tells
    // whether the queue is empty.
    const unsigned int limit = ms > 0 ? static_cast<unsigned int>(ms) : 0u;
    while (bytesToWrite() > 0) {
        const unsigned int left = msLeft(start, limit);
        if (left == 0 || !waitForBytesWritten(waitArgument(left)))
            break;
    }
    // The queue decides, not the last wait, so bytes that left just as the time ran out still
    // count as written.
    return bytesToWrite() == 0;
}

} // namespace orv
