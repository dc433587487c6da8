#pragma once

// A result of the result-table tests: a file of the given size and modification year in the
// test folder, with one mark per hit.
#include "TestDir.h"

#include "find/OrvFind.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace orvtest {

inline orvFinder::FileResult writeResult(const TestDir &dir, const char *name, qint64 size,
                                         int year, int hits)
{
    const QString path = dir.createFile(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.resize(size));
    EXPECT_TRUE(f.setFileTime(QDateTime(QDate(year, 5, 6), QTime(7, 8)),
                              QFileDevice::FileModificationTime));
    f.close();
    orvFinder::FileResult r;
    for (int i = 0; i < hits; ++i)
        r.layer.add_mark(orv::find::XRam(i * 10, i * 10 + 3));
    r.file_info = QFileInfo(path);
    return r;
}

} // namespace orvtest
