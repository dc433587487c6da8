#pragma once

#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <functional>

namespace orv {

// A serial port that reports its signals to listener lists and reads and writes with blocking
// waits, for a thread without an event loop.
class ORV_KELVO_EXPORT XSerialPort : public QSerialPort
{
public:
    // Longest reading of readAllTheBytes unless the caller says otherwise.
    static constexpr int defaultReadCap = 1 << 20;
    static constexpr unsigned int defaultReadMs = 30000;

    explicit XSerialPort(QObject *parent = nullptr);
    ~XSerialPort() override;

    XSerialPort(const XSerialPort &) = delete;
    XSerialPort &operator=(const XSerialPort &) = delete;

    // 8 data bits, no parity, one stop bit, no flow control; the rate for both directions.
    bool openSerial(const QString &portName, unsigned int baud);

    // Bytes that arrive until none came for a wait (firstWaitMs before the first, nextWaitMs
    // after), onByte sets its flag, maxBytes are read or maxMs have passed since the call.
    // Bytes beyond a limit stay in the port for the next read.
    QByteArray readAllTheBytes(unsigned int firstWaitMs, unsigned int nextWaitMs,
                               std::function<void(XAtomic<bool> &)> onByte,
                               int maxBytes = defaultReadCap, unsigned int maxMs = defaultReadMs);

    // True when the port took all bytes and, with wait, wrote them within 30 s.
    bool sendQByteArray(const QByteArray &bytes, bool wait);
    // The text as Latin-1, one byte per character, nothing added.
    bool sendStringAsAscii(const QString &text, bool wait);

    // Up to ms for every byte handed to the port to be written; true when none is left.
    bool waitForAllWritten(int ms);

    XEventListener<std::function<void()>> listenerReadyRead;
    XEventListener<std::function<void(QSerialPort::SerialPortError)>> listenerError;

    static XAtomic<bool> atomicFlagDebug;
};

} // namespace orv
