// Cases read log lines, so each starts the logger; CTest runs every case in a process of its own.

#include "LogRecorder.h"

#include <orv/GMath.h>
#include <orv/Line3.h>
#include <orv/Logger.h>
#include <orv/Matrix4.h>
#include <orv/Quaternion.h>

#include <gtest/gtest.h>

using orv::GMath;
using orv::Vector2;
using orv::Vector3;

namespace {

// A recorded line reduced to what the cases compare, copied so that it does not depend on the
// recorder's list.
struct Line
{
    // The low 16 bits of the recorded word, comparable with levels such as orv::ERROR.
    unsigned level;
    // Indentation is kept apart from the text; print(2) shows up here as 2 and adds no blanks to
    // the text.
    unsigned space;
    QString text;
};

// Runs work with the logger on and returns what it logged.
template<typename F>
std::vector<Line> logged(F work)
{
    orvtest::LogRecorder *recorder = orvtest::startRecording();
    // Lines recorded before this point are skipped by starting the search at this index.
    const size_t header = recorder->lines.size();
    // A marker that separates the logger's own opening lines from those of work. It must be logged
    // before work runs, since the loop drops everything up to it.
    orv::Logger::logFormatted<orv::INFO>("-- start --");
    work();
    // Logging ends before the list is read, so the loop does not walk a list that can still grow.
    orv::Logger::quit();
    std::vector<Line> out;
    bool started = false;
    for (size_t i = header; i < recorder->lines.size(); ++i) {
        const auto &l = recorder->lines[i];
        if (started)
            out.push_back({l.word & 0xFFFF, l.space, l.text});
        // Updated after the push, so that the marker line itself is left out.
        started = started || l.text == "-- start --";
    }
    return out;
}

TEST(MathLog, NormalisationMessages)
{
    const auto lines = logged([] {
        Vector2(2, 0).getAngle(Vector2(1, 0));
        Vector3(1, 0, 0).getAngle(Vector3(0, 3, 0));
        orv::Quaternion(Vector3(0, 0, 0), 1.0f);
        orv::Quaternion(Vector3(0, 0, 2), GMath::PI);
        orv::Matrix3().setRotation(orv::Quaternion(2, 0, 0, 0));
        // Equal points give a zero direction, which the points form hands to the line form. That
        // is why the expected message names getFootOfPerpendicularByLine.
        orv::Line2::getFootOfPerpendicularByPoints({1, 1}, {1, 1}, {3, 3});
        // Switches the length checks off for the whole process and is not set back. The same call
        // as the first one must now log nothing, which leaves six lines for seven calls.
        GMath::CHECK_NORMALIZING = false;
        Vector2(2, 0).getAngle(Vector2(1, 0));
    });
    // ASSERT stops the case here, because the indexing below would otherwise run past a shorter
    // list.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].level, unsigned(orv::ERROR));
    EXPECT_EQ(lines[0].text,
              "Vector2::getAngle: The calling vector with length 2.000000 is not "
              "normalized.");
    EXPECT_EQ(lines[1].text,
              "Vector3::getAngle: The passed vector with length 3.000000 is not "
              "normalized.");
    EXPECT_EQ(lines[2].text, "Quaternion::set: The given axis vector is a zero vector.");
    EXPECT_EQ(lines[3].level, unsigned(orv::WARNING));
    EXPECT_EQ(lines[3].text,
              "Quaternion::set: The given axis vector with length "
              "2.000000000000000000000000 is not normalized.");
    EXPECT_EQ(lines[4].level, unsigned(orv::DEBUG));
    EXPECT_EQ(lines[4].text,
              "Matrix3::setRotation: The quaternion with length "
              "2.000000000000000000000000 is not normalized");
    EXPECT_EQ(lines[5].text,
              "Line2::getFootOfPerpendicularByLine: The line direction vector "
              "with length 0.000000 is not normalized.");
}

TEST(MathLog, SkewLinesAndMatrixPrintout)
{
    const auto lines = logged([] {
        orv::Line3::getIntersection(orv::Line3(Vector3(0, 0, 0), Vector3(1, 0, 0)),
                                    orv::Line3(Vector3(0, 0, 1), Vector3(0, 1, 0)));
        orv::Matrix4().print(2);
        orv::Matrix4().show(0, true);
    });
    // Three lines come from the skew intersection, six from print (column heads, a rule and four
    // rows) and five from show (a title and four rows). The indices 0, 3 and 9 below start these
    // groups.
    ASSERT_EQ(lines.size(), 3u + 6u + 5u);
    EXPECT_EQ(lines[0].text,
              "Line3::_getIntersectionInternally, no intersection possible - lines "
              "are skewed, distance lines=1.000000");
    EXPECT_EQ(lines[1].text,
              "Line3::_getIntersectionInternally,   result equation left  = "
              "0.000000");
    EXPECT_EQ(lines[3].text, "  |       1       |       2       |       3       |       4       |");
    EXPECT_EQ(lines[3].space, 2u);
    EXPECT_EQ(lines[4].text, "--+---------------+---------------+---------------+---------------+");
    EXPECT_EQ(lines[5].text, "1 |          1.00 |               |               |               |");
    // The row label and its bar take 3 characters, and each of the four columns takes 15 plus a
    // bar: 3 + 4 * 16 = 67. Zero elements are left blank but keep their width.
    EXPECT_EQ(lines[5].text.size(), 67);
    EXPECT_EQ(lines[9].level, unsigned(orv::TEST));
    EXPECT_EQ(lines[9].text, "Matrix4 - view column order");
    EXPECT_EQ(lines[10].text, "+1.00, +0.00, +0.00, +0.00");
}

TEST(MathLog, ConstantsPrintout)
{
    const auto lines = logged([] { GMath::printConstants(); });
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front().text, "Mathematics constants:");
    // The digits are those of the float nearest to PI, so they part from the true value after
    // 3.141592.
    EXPECT_EQ(lines[2].text, "    PI                 = 3.141592741012573242187500");
    EXPECT_EQ(lines.back().text, "  Vector3:");
}

} // namespace
