#pragma once

// The socket calls of the platform that the socket classes share.

#include <QString>

#include <netinet/in.h>

namespace orv::os {

// The first IPv4 address of host; false with the resolver's text in error.
bool resolveIPv4(const QString &host, sockaddr_in &out, QString &error);

// The errno-safe forms of the calls the sockets repeat after a signal.
int pollOne(int fd, short events, int timeoutMs, short &revents);

// Clears or sets O_NONBLOCK; false when the flags cannot be read or written.
bool setBlocking(int fd, bool blocking);

// Closes a socket handle that no object owns.
void closeDescriptor(int fd);

// The socket layer's one-time start; nothing needs starting here.
void startSockets();

} // namespace orv::os
