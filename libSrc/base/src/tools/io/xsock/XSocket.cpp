/*
 * Two connection classes, one plain and one SSL, each joining a Qt socket with a BasicSocket that
 * is given the object itself. They start without a Qt parent, so whoever holds one must delete it.
 */
#include <orv/XSocket.h>

#include <orv/Logger.h>

namespace orv {

XSocket::XSocket()
    : QTcpSocket(nullptr)
    , BasicSocket(this)
{
    Logger::logFormatted<TEST>("XSocket::XSocket");
}

XSocket::~XSocket()
{
    Logger::logFormatted<TEST>("XSocket::~XSocket");
}

XSocketSSL::XSocketSSL()
    : QSslSocket(nullptr)
    , BasicSocket(this)
{
    Logger::logFormatted<TEST>("XSocketSSL::XSocketSSL");
}

XSocketSSL::~XSocketSSL()
{
    Logger::logFormatted<TEST>("XSocketSSL::~XSocketSSL");
}

void XSocketSSL::connectToHostEncrypted(const QString &host, unsigned short port)
{
    QSslSocket::connectToHostEncrypted(host, port, QIODevice::ReadWrite,
                                       QAbstractSocket::AnyIPProtocol);
}

} // namespace orv
