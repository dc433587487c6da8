#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace orvtest {

// A text of about mib MiB: "alpha" on three lines at the start, "omega" on two at the end, plain
// lines between. Shared by the search tests and the GUI-pause bench, which search the same text.
inline bool writeLongText(const QString &path, qint64 mib)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray line("the quick brown fox jumps over the lazy dog 0123456789\n");
    QByteArray block;
    while (block.size() < (1 << 20) - line.size())
        block += line;
    f.write("alpha one\nalpha two\nalpha three\n");
    while (f.size() + block.size() < (mib << 20))
        f.write(block);
    f.write("omega one\nomega two\n");
    return f.error() == QFileDevice::NoError;
}

} // namespace orvtest
