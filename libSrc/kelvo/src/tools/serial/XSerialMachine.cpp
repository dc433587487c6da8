/*
 * Runs a serial port as a state machine whose requests and results are bits. The program sets
 * SER_WANT_... bits and exchanges data through the locked getters and setters; each call of work()
 * does one round with the port and answers with bits such as SER_OPEN, SER_READ and SER_ERROR.
 * Apart from the move to a worker thread, the port is touched by work() and its helpers alone. The
 * mutex guards settings and buffers and is not held during port calls.
 */
#include <orv/XSerialMachine.h>

#include <orv/Logger.h>
#include <orv/OrvTime.h>
#include <orv/XWorker.h>

#include <QMutexLocker>

namespace orv {

template class XStateMachine<XSerialMachineState::SER_STATE>;

using S = XSerialMachineState;

XSerialMachine::XSerialMachine()
    : port(nullptr)
{ }

XSerialMachine::~XSerialMachine() = default;

QSerialPortInfo XSerialMachine::portInfo() const
{
    QMutexLocker lock(&mutex);
    return info;
}

void XSerialMachine::setPortInfo(const QSerialPortInfo &portInfo)
{
    QMutexLocker lock(&mutex);
    info = portInfo;
}

QString XSerialMachine::portName() const
{
    QMutexLocker lock(&mutex);
    return name;
}

void XSerialMachine::setPortName(const QString &portName)
{
    QMutexLocker lock(&mutex);
    name = portName;
}

unsigned int XSerialMachine::baud() const
{
    QMutexLocker lock(&mutex);
    return baudRate;
}

void XSerialMachine::setBaud(unsigned int baud)
{
    QMutexLocker lock(&mutex);
    baudRate = baud;
}

QByteArray XSerialMachine::arraySend() const
{
    QMutexLocker lock(&mutex);
    return bytesToSend;
}

void XSerialMachine::setArraySend(const QByteArray &bytes)
{
    QMutexLocker lock(&mutex);
    bytesToSend = bytes;
    // Tells a send in progress that the buffer has been replaced, see _sendMessage().
    ++sendGeneration;
}

bool XSerialMachine::hasBytesToSend() const
{
    QMutexLocker lock(&mutex);
    return bytesToSend.size() > 0;
}

void XSerialMachine::clearBytesToSend()
{
    QMutexLocker lock(&mutex);
    bytesToSend.clear();
    ++sendGeneration;
}

QByteArray XSerialMachine::arReceive() const
{
    QMutexLocker lock(&mutex);
    return bytesReceived;
}

void XSerialMachine::setArReceive(QByteArray &bytes)
{
    QMutexLocker lock(&mutex);
    bytesReceived = bytes;
    overflowReported = false;
}

QByteArray XSerialMachine::takeArReceive()
{
    // SER_READ goes first: bytes appended after this are followed by a new SER_READ, so none
    // waits unannounced.
    bitsRef() -= S::SER_READ;
    QMutexLocker lock(&mutex);
    QByteArray taken;
    taken.swap(bytesReceived);
    overflowReported = false;
    return taken;
}

// A QObject can change thread only if it has no parent, hence the null parent in the constructor.
// Qt wants the port used in the thread it belongs to, so the move comes before opening it.
void XSerialMachine::moveToThread(XThreadWorker &worker)
{
    worker.moveQObject_to_this(&port);
}

QString XSerialMachine::realTypeAsString() const
{
    return QStringLiteral("XSerialMachine");
}

QString XSerialMachine::stateToString(unsigned int bits)
{
    if (bits == 0)
        return QStringLiteral("SER_0");
    static const struct
    {
        unsigned int bit;
        const char *text;
    } names[] = {
        {S::SER_WANT_0, "SER_WANT_0 |"},
        {S::SER_ERROR, "SER_ERROR |"},
        {S::SER_WANT_OPEN, "SER_WANT_OPEN |"},
        {S::SER_OPEN, "SER_OPEN |"},
        {S::SER_WANT_CLOSE, "SER_WANT_CLOSE |"},
        {S::SER_WANT_READ, "SER_WANT_READ |"},
        {S::SER_READ, "SER_READ |"},
        {S::SER_WANT_SEND, "SER_WANT_SEND |"},
        {S::SER_SEND, "SER_SEND |"},
        {S::SER_CLOSED, "SER_CLOSED |"},
        {S::SER_TALK, "SER_TALK |"},
        {S::SER_INI_TALK, "SER_INI_TALK |"},
    };
    // Each name ends in " |" and the last two characters are cut: open and read give "SER_OPEN
    // |SER_READ". Bits without a name appear as a number only if no named bit is set.
    QString text;
    for (const auto &n : names) {
        if (bits & n.bit)
            text += QLatin1String(n.text);
    }
    if (text.isEmpty())
        return QStringLiteral("SER_?:") + QString::number(bits);
    text.chop(2);
    return text;
}

// Returns 0 whichever way the round ends. The order matters: close, reset, error, open, then read
// and send on an open port. While SER_ERROR is set nothing but a close or a reset is served.
int XSerialMachine::work()
{
    AtomicBits &b = bitsRef();
    // Closing and resetting come before the error check: they are how a program gets out of one.
    if (b.isFlag(S::SER_WANT_CLOSE)) {
        _closeConnection(b);
        xSleep(500);
        return 0;
    }
    if (b.isFlag(S::SER_WANT_0)) {
        _closeConnection(b);
        b.resetFlags();
        xSleep(10);
        return 0;
    }
    if (b.isFlag(S::SER_ERROR)) {
        xSleep(10);
        return 0;
    }
    if (b.isFlag(S::SER_WANT_OPEN)) {
        if (!_openConnection(b))
            return 0;
        b += S::SER_WANT_READ;
    }
    if (!b.isFlag(S::SER_OPEN)) {
        xSleep(10);
        return 0;
    }
    bool received = false;
    if (b.isFlag(S::SER_WANT_READ)) {
        received = _readMessage();
        if (!received)
            xSleep(10);
    }
    // Placed between reading and sending, so a port that failed while reading is not written to.
    if (dropLostPort(b))
        return 0;
    if (b.isFlag(S::SER_WANT_SEND)) {
        // Taken back before the send, so a request made while the bytes go out is kept for the
        // next round.
        b -= S::SER_WANT_SEND;
        if (_sendMessage()) {
            b -= S::SER_SEND;
            if (!dropLostPort(b))
                xSleep(200);
            return 0;
        }
        xSleep(10);
    }
    // A stream is read again at once: the system's buffer of a fast line would overflow
    // within the pause.
    if (!received)
        xSleep(200);
    return 0;
}

// A port info that is set wins over the plain name.
QString XSerialMachine::nameToOpen() const
{
    QMutexLocker lock(&mutex);
    return info.isNull() ? name : info.portName();
}

bool XSerialMachine::_openConnection(AtomicBits &bits)
{
    const QString portName = nameToOpen();
    // An open port is reported as success and not reopened, so a new name or baud rate takes
    // effect only after a close.
    if (port.isOpen()) {
        Logger::logFormatted<WARNING>("XSerialMachine::_openConnection, serial '$' already open",
                                      portName);
        bits -= S::SER_WANT_OPEN | S::SER_CLOSED;
        bits += S::SER_OPEN;
        xSleep(10);
        return true;
    }
    const unsigned int rate = baud();
    if (!port.openSerial(portName, rate)) {
        // SER_WANT_OPEN is left set, which is what brings about the retry after the error is
        // cleared.
        bits += S::SER_ERROR;
        Logger::logFormatted<ERROR>(
            "XSerialMachine::_openConnection, cannot open serial '$' $/8/N/1 ", portName, rate);
        if (port.error() == QSerialPort::PermissionError) {
            Logger::logFormatted<ERROR>("Serial: Permission error !");
            Logger::logFormatted<WARNING>("user in 'dialout' group ?");
            Logger::logFormatted<WARNING>("access for the current user: sudo usermod -a -G dialout "
                                          "\"$USER\", then log in again");
        }
        return false;
    }
    if (atomicDebugFlag)
        Logger::logFormatted<TEST>(
            "XSerialMachine::_openConnection, serial successfully opened, serial err:$",
            port.error());
    // Cleared before the port counts as open: a failure leaves it as a failed open, to be tried
    // again once the program clears SER_ERROR.
    if (!port.clear(QSerialPort::AllDirections)) {
        port.close();
        port.clearError();
        bits -= S::SER_OPEN;
        bits += S::SER_ERROR;
        Logger::logFormatted<ERROR>("XSerialMachine::_openConnection, serial clear problems");
        return false;
    }
    TransactionAtomicBits transaction(bits);
    bits -= S::SER_CLOSED | S::SER_WANT_OPEN;
    bits += S::SER_OPEN;
    return true;
}

// Ends in SER_CLOSED whether or not the port was open. SER_ERROR is left as it is, so after a
// plain close it still holds the machine; SER_WANT_0 goes on to reset the flags.
bool XSerialMachine::_closeConnection(AtomicBits &bits)
{
    bits -= S::SER_WANT_CLOSE;
    if (port.isOpen()) {
        port.close();
        if (atomicDebugFlag)
            Logger::logFormatted<TEST>(
                "XSerialMachine::_closeConnection, serial successfully closed");
    } else {
        Logger::logFormatted<WARNING>("XPingPong::_closeConnection, serial already closed");
    }
    bits -= S::SER_OPEN;
    bits += S::SER_CLOSED;
    xSleep(500);
    return true;
}

// Returns true if the port was lost and has been closed here. Only three kinds of error or a
// closed port count; the timeout of an idle wait does not. SER_WANT_OPEN is not set, so reopening
// takes a new request besides clearing the error.
bool XSerialMachine::dropLostPort(AtomicBits &bits)
{
    const QSerialPort::SerialPortError error = port.error();
    const bool failed = error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        || error == QSerialPort::WriteError;
    if (!failed && port.isOpen())
        return false;
    Logger::logFormatted<ERROR>("XSerialMachine::work, serial '$' lost: $", nameToOpen(),
                                failed ? port.errorString() : QStringLiteral("closed"));
    port.close();
    port.clearError();
    TransactionAtomicBits transaction(bits);
    bits -= S::SER_OPEN;
    bits += S::SER_CLOSED | S::SER_ERROR;
    return true;
}

bool XSerialMachine::_readMessage()
{
    // Bytes an earlier wait buffered count too: waitForReadyRead only reports new ones.
    if (port.bytesAvailable() <= 0 && !port.waitForReadyRead(10))
        return false;
    const QByteArray data = port.readAll();
    if (data.isEmpty())
        return false;
    // With the check on, a chunk that does not start with a zero byte is thrown away whole, and
    // SER_READ is not set for it.
    if (atomicCheckFrameStart && data.at(0) != 0) {
        Logger::logFormatted<WARNING>("XSerialMachine::_readMessage,size:$, dataAll[0] = $, last:$",
                                      data.size(),
                                      static_cast<int>(static_cast<signed char>(data.front())),
                                      static_cast<int>(static_cast<signed char>(data.back())));
        return false;
    }
    bool report = false;
    {
        QMutexLocker lock(&mutex);
        bytesReceived.append(data);
        if (bytesReceived.size() > receiveCap) {
            // Keeps the newest bytes: 10 over the cap drops the 10 oldest. The warning comes once,
            // until the buffer is taken or replaced.
            bytesReceived.remove(0, bytesReceived.size() - receiveCap);
            report = !overflowReported;
            overflowReported = true;
        }
    }
    if (report)
        Logger::logFormatted<WARNING>(
            "XSerialMachine::_readMessage, $ bytes received and not taken, oldest dropped",
            receiveCap);
    // Set after the bytes are in the buffer, which is the order takeArReceive() counts on.
    bitsRef() += S::SER_READ;
    return true;
}

// Returns true if there were bytes to send, even if writing failed, so work() checks the port
// either way. The bytes are copied under the lock and written without it, so the setters need not
// wait for the port.
bool XSerialMachine::_sendMessage()
{
    QByteArray bytes;
    unsigned long long generation = 0;
    {
        QMutexLocker lock(&mutex);
        bytes = bytesToSend;
        generation = sendGeneration;
    }
    if (bytes.isEmpty())
        return false;
    if (port.write(bytes) == bytes.size() && port.waitForAllWritten(500)) {
        // Sent: a later request must not repeat it, unless the program hands it over again.
        QMutexLocker lock(&mutex);
        // If the program set or cleared the bytes during the write, the count has moved on, say
        // from 3 to 4, and its newer buffer must not be emptied.
        if (sendGeneration == generation)
            bytesToSend.clear();
        return true;
    }
    Logger::logFormatted<WARNING>("XSerialMachine::_sendMessage - not all byte were written");
    // The bytes stay to be sent; what the port still holds goes, so a repeat does not double it.
    port.clear(QSerialPort::Output);
    return true;
}

// Equal states log nothing, so a caller may report after every round.
void showPingPongStateInfo(unsigned int first, unsigned int second)
{
    if (first == second)
        return;
    Logger::logFormatted<STATE>("($) => ($)", XSerialMachine::stateToString(first),
                                XSerialMachine::stateToString(second));
}

} // namespace orv
