/*
 * Runs a batch of registered tests in one process and sums up their results. The batch is read
 * from a file of command lines or, when the target is no existing file, picked from the registry
 * by filter. For each entry the shared kernel is parsed anew from the entry's text before the test
 * runs with it. Results stay in the RegTest entries, from which the summary and the final exit
 * code are computed. Logging has to be set up before loading and is shut down after the summary.
 */
#include <orv/RegressionTests.h>

#include <orv/Appender.h>
#include <orv/CommandLine.h>
#include <orv/ExitCodes.h>
#include <orv/FileTools.h>
#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTestFramework.h>
#include <orv/OrvTime.h>
#include <orv/Replacer.h>
#include <orv/StringTools.h>
#include <orv/TestContext.h>
#include <orv/XFileMapper.h>
#include <orv/XLineReader.h>

#include <QFileInfo>

namespace orv {

namespace {

// Result lines of the regression runner carry the ident 1000, not the base library's.
constexpr unsigned regressionIdent = 1000u << 16;

// Carries text that is already formatted. The ident fills the bits from 16 upwards, so the level
// has to stay below 65536 to leave it intact.
class RegressionLine : public LogMessage
{
public:
    RegressionLine(unsigned level, const QString &t)
        : LogMessage(regressionIdent | level)
        , text(t)
    { }
    // Copies as the derived type; a copy made as plain LogMessage would lose the text.
    LogMessage *createCopy() const override { return new RegressionLine(*this); }
    QString toString() override { return text; }

private:
    QString text;
};

// Sorts each test into exactly one group, so the three counts add up to the number of tests. Any
// result other than 0 and NOT_RUN_YET, negative ones included, is a failure.
void countResults(const std::vector<RegTest> &tests, int &ok, int &failed, int &notRun)
{
    ok = failed = notRun = 0;
    for (const RegTest &t : tests) {
        if (t.result == 0)
            ++ok;
        else if (t.result == RegTest::NOT_RUN_YET)
            ++notRun;
        else
            ++failed;
    }
}

} // namespace

// ---- RegTest

RegTest::RegTest() = default;

// The context belongs to the test registry and is only pointed to here, so an entry must not be
// run after TestContextAdder::deleteAll. The name may be a whole command line with arguments, not
// just the key.
RegTest::RegTest(TestContext *context, const QString &n)
    : testContext(context)
    , name(n)
{ }

void RegTest::logResultLine(unsigned level, const QString &text)
{
    Logger::logPreparedMessage(new RegressionLine(level, text));
}

int RegTest::exec(unsigned index, Kernel &kernel)
{
    // Leaves result untouched, so the summary does not see this -1.
    if (!testContext) {
        logResultLine(ERROR, QStringLiteral("RegTest::exec, testContext == nullptr"));
        return -1;
    }
    // runTests has just parsed the entry's text into the kernel, so this is the command of the
    // current test.
    const QString command = kernel.getCommand();
    Logger::logFormatted<TEST>("TEST '$'", command);
    const unsigned long long start = getMicroseconds();
    result = testContext->exec(kernel);
    const QString seconds = formatMicrosecond_as_Sec(getMicroseconds() - start);
    const QString number = formatFillZero(3, index);
    if (result == 0)
        logResultLine(INFO, xprintF("TEST [$] '$', in $ sec, OK", number, command, seconds));
    else
        logResultLine(ERROR,
                      xprintF("TEST [$] '$' Error:$ => '$', in $ sec", number, command, result,
                              exitOrvErrorCodeToString(result), seconds));
    return result;
}

QString RegTest::toString() const
{
    if (!testContext)
        return QStringLiteral("RegTest, testContext == nullptr");
    if (result == NOT_RUN_YET)
        return xprintF("$, NOT_RUN_YET", testContext->key());
    return xprintF("$, result:$", testContext->key(), result);
}

// ---- RegTestConfig

bool RegTestConfig::fromString(const QString &line)
{
    CommandLine cmd;
    cmd.fromString(line);
    // A missing key falls back to its default instead of keeping the earlier value, so a second
    // configuration line replaces both settings.
    resetLogLineNumber = cmd.getBool(QStringLiteral("resetLogLineNumber"), false);
    logLevel = cmd.getUInt(QStringLiteral("logLevel"), 3);
    return true;
}

// ---- RegressionTests

RegressionTests::RegressionTests() = default;
RegressionTests::~RegressionTests() = default;

bool RegressionTests::addTest(const QString &line)
{
    CommandLine cmd;
    cmd.fromString(line);
    TestContext &context = TestContextAdder::getTestContext(cmd.getCommand());
    // An unknown command gives the shared empty context, which converts to false. A real one is a
    // registry entry, so its address can be kept below.
    if (!context) {
        Logger::logFormatted<ERROR>("RegressionTests::addTest, test <$> not found",
                                    cmd.getCommand());
        return false;
    }
    // Keeps the full line, not just the command, because runTests parses the arguments from it
    // later.
    tests.emplace_back(&context, line);
    return true;
}

bool RegressionTests::fromFile(const QString &path)
{
    XFileMapper file(path, nullptr);
    if (!file.mapReadOnly()) {
        Logger::logFormatted<ERROR>("RegressionTests::fromFile, problems with '$'", path);
        return false;
    }
    XLineReader reader(file, 65536);
    while (const char *raw = reader.nextLine()) {
        const QString line = QString::fromUtf8(raw);
        // A # anywhere drops the whole line, not just the part behind it.
        if (line.trimmed().isEmpty() || line.contains(QLatin1Char('#')))
            continue;
        // Ends the batch early, so tests further down are not loaded. The line is not trimmed
        // first: an indented exit does not match.
        if (line.startsWith(QLatin1String("exit")))
            break;
        // Configuration is recognised by this text anywhere in the line and applies to the whole
        // batch, wherever the line stands in the file.
        if (line.contains(QLatin1String("RegTestConfig")))
            configuration.fromString(line);
        else
            addTest(line);
    }
    return true;
}

bool RegressionTests::fromFilter(const QString &filter)
{
    const std::vector<TestContext *> found = TestContextAdder::getTests(filter);
    // Uses the key as the command line, so tests chosen by filter run without extra arguments.
    for (TestContext *context : found)
        tests.emplace_back(context, context->key());
    return !found.empty();
}

// The return value tells whether the entries could be parsed, not whether the tests passed: a
// failed test is recorded in its RegTest and the batch goes on. An entry that cannot be parsed
// ends the batch with 1, and the tests from there on are not run.
int RegressionTests::runTests(Kernel &kernel)
{
    Logger::logFormatted<INFO>("$", QString(68, QLatin1Char('*')));
    unsigned index = 1;
    for (RegTest &test : tests) {
        if (configuration.resetLogLineNumber)
            Logger::resetLogMessageCounter();
        if (!kernel.fromString(test.name)) {
            Logger::logFormatted<ERROR>("problems with '$'", test.name);
            return 1;
        }
        // Asked after parsing, so it refers to this entry's own line. The level is saved before
        // the change and restored after the run, which keeps it from affecting later tests.
        const bool ownLevel = kernel.hasKey(QStringLiteral("logLevel"));
        if (ownLevel) {
            Logger::saveLogLevel();
            Logger::setLogLevel(mapToLogLevelFlags(kernel.getUInt(QStringLiteral("logLevel"), 3)));
        }
        test.exec(index++, kernel);
        if (ownLevel)
            Logger::restoreLogLevel();
        Logger::logFormatted<TEST>();
    }
    if (configuration.resetLogLineNumber)
        Logger::resetLogMessageCounter();
    return 0;
}

void RegressionTests::show(unsigned indent) const
{
    Logger::logFormatted<INFO>(indent, "RegressionTests: [$]", size());
    for (const RegTest &t : tests)
        Logger::logFormatted<INFO>(indent + 4, t.toString());
}

bool RegressionTests::allOK() const
{
    int ok, failed, notRun;
    countResults(tests, ok, failed, notRun);
    // A test that did not run counts against the batch just like a failed one.
    return failed == 0 && notRun == 0;
}

void RegressionTests::showResults(unsigned indent) const
{
    int ok, failed, notRun;
    countResults(tests, ok, failed, notRun);
    const int total = static_cast<int>(tests.size());
    if (failed == 0 && notRun == 0) {
        const QString stars(68, QLatin1Char('*'));
        Logger::logFormatted<INFO>(indent, stars);
        Logger::logFormatted<INFO>(indent, "*** RegressionTests: All $ tests are OK", total);
        Logger::logFormatted<INFO>(indent, stars);
        return;
    }
    const QString tildes(69, QLatin1Char('~'));
    Logger::logFormatted<INFO>(indent, tildes);
    if (notRun == 0)
        Logger::logFormatted<INFO>(indent, "~~~ RegressionTests: Total Tests:$, $ are OK, $ Failed",
                                   total, ok, failed);
    else
        Logger::logFormatted<INFO>(
            indent, "~~~ RegressionTests: Total Tests:$,  $ are OK, $ Failed, $ did not run", total,
            ok, failed, notRun);
    Logger::logFormatted<INFO>(indent, tildes);
}

int RegressionTests::execRegressionTests(int argc, char **argv, char **envp)
{
    // The target is read from argv[1], so at least two arguments are needed; 30 is the code
    // described as a main helper problem.
    if (argc < 2)
        return 30;
    int count = argc;
    KernelTerminal kernel(count, argv, envp, false);
    return execRegressionTests(kernel, QString::fromUtf8(argv[1]));
}

int RegressionTests::execRegressionTests(Kernel &kernel, const QString &targetText)
{
    const QString target = replaceEnv(targetText);
    OrvTestFramework framework(kernel);
    Logger::atomicFlagDeleteMessage.store(true);
    framework.addLogAppender(new AppenderConsole(true));
    if (!framework.iniSimple(kernel.getUInt(QStringLiteral("logLevel"), 3))) {
        Logger::printToCout(
            "RegressionTests::execRegressionTests, cannot initalize test framework");
        return 1;
    }

    RegressionTests batch;
    // An existing file takes precedence over a filter of the same text.
    if (fileExists(target)) {
        if (!batch.fromFile(target)) {
            Logger::logFormatted<ERROR>(
                "RegressionTests::execRegressionTests, problems loading <$>", target);
            Logger::quit();
            return 1;
        }
        // Set before the run so that tests can find files relative to the batch file's directory.
        // The path is made absolute first, so it does not depend on the current directory.
        setEnv(QStringLiteral("RELPATH"), getDirPath(QFileInfo(target).absoluteFilePath()));
    } else if (!batch.fromFilter(target)) {
        Logger::logFormatted<ERROR>(
            "RegressionTests::execRegressionTests, no tests found with filter  <$>", target);
        Logger::quit();
        return 1;
    }

    // Waits until here because the configuration is known only once the batch has been loaded.
    Logger::prepareForRegressionTests(batch.config().resetLogLineNumber);
    // A level given at the start outranks the one in the batch file. This must be asked before
    // runTests, which parses other lines into the same kernel.
    if (!kernel.hasKey(QStringLiteral("logLevel")))
        Logger::setLogLevelSimple(SIMPLE_LOG_LEVEL(batch.config().logLevel));
    Logger::logFormatted<INFO>("RegressionTests, <<<$>>>",
                               ensureNativePath(QFileInfo(target).absoluteFilePath()));
    Logger::logFormatted<INFO>("RegressionTests::execRegressionTests, run $ tests now...",
                               batch.size());

    const unsigned long long start = getMicroseconds();
    const int parsed = batch.runTests(kernel);
    batch.showResults(0);
    Logger::logFormatted<INFO>("RegressionTests::execRegressionTests, run $ tests within $ sec",
                               batch.size(), formatMicrosecond_as_Sec(getMicroseconds() - start));
    Logger::quit();
    // A batch with a failed or unrun test must not read as a success to whoever started it.
    return parsed == 0 && batch.allOK() ? 0 : 1;
}

} // namespace orv
