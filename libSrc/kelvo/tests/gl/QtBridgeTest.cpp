/*
 * Converts matrices and vectors between the engine's types and those of Qt, in both directions,
 * and checks the texts made from either. The main risk is a swap of rows and columns, so the tests
 * use matrices that differ from their transposes.
 */
#include <orv/QtBridge.h>

#include "FreshLogger.h"
#include "LogRecorder.h"
#include "LoggedLines.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const bool freshLogger = orvtest::installFreshLoggerPerTest();

} // namespace

TEST(QtBridge, MatricesKeepRowsAndColumns)
{
    orv::Matrix4 shift(true);
    shift.translate(orv::Vector3(1.0f, 2.0f, 3.0f));
    const QMatrix4x4 q = orv::qtBridge::convert_matrix_from_orv(shift);
    // The origin lands on the translation only if that sits in the last column; in a transposed
    // matrix it would stay at zero.
    EXPECT_EQ(q.map(QVector3D(0, 0, 0)), QVector3D(1, 2, 3));
    EXPECT_EQ(orv::qtBridge::convert_matrix_from_qt(q), shift);

    // Every element differs, so a transposition cannot pass unseen.
    orv::Matrix4 m(true);
    m.set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const QMatrix4x4 mq = orv::qtBridge::convert_matrix_from_orv(m);
    for (int r = 0; r < 4; ++r) {
        // The engine's matrix is indexed row by row: row 1, column 2 is m[6].
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(mq(r, c), m[4 * r + c]) << r << "," << c;
    }
    EXPECT_EQ(orv::qtBridge::convert_matrix_from_qt(mq), m);

    const orv::Vector3 v(-1.5f, 0.25f, 8.0f);
    EXPECT_EQ(orv::qtBridge::convert_vector_from_orv(v), QVector3D(-1.5f, 0.25f, 8.0f));
    EXPECT_EQ(orv::qtBridge::convert_vector_from_qt(orv::qtBridge::convert_vector_from_orv(v)), v);
}

TEST(QtBridge, TextsAndPrintedLinesGoRowByRow)
{
    EXPECT_EQ(orv::qtBridge::toString(orv::Matrix4(true)),
              QStringLiteral("[+1.00 +0.00 +0.00 +0.00] [+0.00 +1.00 +0.00 +0.00] "
                             "[+0.00 +0.00 +1.00 +0.00] [+0.00 +0.00 +0.00 +1.00]"));
    QMatrix4x4 q;
    q.translate(1.0f, -2.0f, 3.5f);
    // The shift is the last number of the first three brackets, and positive numbers carry a sign
    // too.
    const QString rows = QStringLiteral("[+1.00 +0.00 +0.00 +1.00] [+0.00 +1.00 +0.00 -2.00] "
                                        "[+0.00 +0.00 +1.00 +3.50] [+0.00 +0.00 +0.00 +1.00]");
    EXPECT_EQ(orv::qtBridge::toString(q), rows);
    EXPECT_EQ(orv::qtBridge::toString(orv::qtBridge::convert_matrix_from_qt(q)), rows);

    orvtest::LogCapture log;
    orv::qtBridge::printMatrix4(2, q);
    EXPECT_EQ(
        orvtest::stopLogged(log),
        (std::vector<std::string> {"[ +1.00 +0.00 +0.00 +1.00 ]", "[ +0.00 +1.00 +0.00 -2.00 ]",
                                   "[ +0.00 +0.00 +1.00 +3.50 ]", "[ +0.00 +0.00 +0.00 +1.00 ]"}));
    // The recorded lines can still be read after the capture has ended. The logger's own INFO
    // lines are among them, hence the filter; the first argument of printMatrix4 comes back as the
    // space of each printed line.
    for (const auto &line : log.recorder->lines) {
        if (line.word & orv::DEBUG) {
            EXPECT_EQ(line.space, 2u);
        }
    }
}
