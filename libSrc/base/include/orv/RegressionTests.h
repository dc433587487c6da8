#pragma once

#include <orv/base_export.h>

#include <QString>

#include <vector>

namespace orv {

class Kernel;
class TestContext;

// One test of a batch: the registered program and the command line it runs with.
class ORV_BASE_EXPORT RegTest
{
public:
    static constexpr int NOT_RUN_YET = -99999;

    RegTest();
    RegTest(TestContext *context, const QString &name);

    // Runs the test; its result line carries the ident 1000.
    int exec(unsigned index, Kernel &kernel);
    QString toString() const;

    TestContext *testContext = nullptr;
    QString name;
    int result = NOT_RUN_YET;

private:
    static void logResultLine(unsigned level, const QString &text);
};

// Settings of a batch, from its "RegTestConfig" line.
class ORV_BASE_EXPORT RegTestConfig
{
public:
    bool fromString(const QString &line);

    bool resetLogLineNumber = true;
    unsigned logLevel = 3;
};

// A batch of registered programs run one after the other in this process, from a test file
// (one command line per line) or from a filter over the registered names.
class ORV_BASE_EXPORT RegressionTests
{
public:
    RegressionTests();
    RegressionTests(const RegressionTests &) = default;
    RegressionTests &operator=(const RegressionTests &) = default;
    virtual ~RegressionTests();

    bool addTest(const QString &line);
    bool fromFile(const QString &path);
    bool fromFilter(const QString &filter);
    // 1 when a test line cannot be parsed (the rest stays unrun), else 0.
    int runTests(Kernel &kernel);
    void show(unsigned indent) const;
    void showResults(unsigned indent) const;
    unsigned long long size() const { return tests.size(); }
    const RegTestConfig &config() const { return configuration; }
    const std::vector<RegTest> &getTests() const { return tests; }
    // Whether every test ran and returned 0.
    bool allOK() const;

    // The whole run: argv[1] names a test file or a filter. 0 when every test ran and passed.
    static int execRegressionTests(int argc, char **argv, char **envp);
    // The same on a kernel the caller built (a GUI kernel runs GUI programs too); target names
    // the test file or the filter.
    static int execRegressionTests(Kernel &kernel, const QString &target);

private:
    std::vector<RegTest> tests;
    RegTestConfig configuration;
};

} // namespace orv
