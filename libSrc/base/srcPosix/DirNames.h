#pragma once

// Folder listings at the level of the file system's own bytes. Qt leaves out entries whose names
// do not decode to text, silently; a scan that must report them asks here.

#include <QString>
#include <QStringList>

namespace orv::os {

// Opens the folder and collects the names that do not survive decoding, each shown with its
// undecodable bytes as "\xNN". False (with errno's text in error) when the folder cannot be read.
bool undecodableNames(const QString &folder, QStringList &names, QString &error);
// A raw name as text: printable ASCII kept, every other byte as "\xNN".
QString shownName(const QByteArray &raw);

} // namespace orv::os
