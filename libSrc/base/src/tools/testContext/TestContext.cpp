/*
 * Keeps the registry of named tests and runs a test through the callable it was given.
 * Constructing a TestContextAdder with a test puts a new TestContext into the single map. Lookups
 * go through an atomic pointer to that map, which is null before the first registration and again
 * after deleteAll. They hand out references and pointers to the registry's own entries, which must
 * not be used once deleteAll has freed them. A failed lookup by name gives a shared empty context
 * that converts to false.
 */
#include <orv/TestContext.h>

#include <orv/FailureChecks.h>
#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>

#include <atomic>
#include <cstdlib>

namespace orv {

namespace {

// Set on the first registration, cleared by deleteAll.
std::atomic<TestContextMap *> registry {nullptr};

// The map is a local static built on first use and the pointer starts as a constant null, so tests
// can register from static initialisers in other source files. Registering after deleteAll brings
// the same, emptied map back into use.
TestContextMap *ensureRegistry()
{
    TestContextMap *map = &TestContextMap::instance();
    registry.store(map);
    return map;
}

// An empty filter and the exact text "all" match every key. Otherwise part of the key is enough
// and case is ignored: "mem" finds "XMem.simple".
bool selects(const QString &key, const QString &filter)
{
    return filter.isEmpty() || filter == QLatin1String("all")
        || key.contains(filter, Qt::CaseInsensitive);
}

} // namespace

// ---- FullTest

FullTest::~FullTest() = default;

// The stages a test does not override return 0, which lets TestContext::exec go on to the next
// one.
int FullTest::parseArguments(Kernel &)
{
    return 0;
}

int FullTest::prepareTest(Kernel &)
{
    return 0;
}

int FullTest::shutDown(Kernel &)
{
    return 0;
}

// ---- TestContext

TestContext::TestContext() = default;

// Each of these constructors fills one of the four kinds of callable and leaves the others empty;
// exec and the bool conversion rely on that.
TestContext::TestContext(const std::function<int(Kernel &)> &fn, const QString &key,
                         const QString &description, bool isBasicTest)
    : functionKernel(fn)
    , keyText(key)
    , descriptionText(description)
    , basicTest(isBasicTest)
{ }

TestContext::TestContext(const std::function<int(int, char **)> &fn, const QString &key,
                         const QString &description, bool isBasicTest)
    : functionMain(fn)
    , keyText(key)
    , descriptionText(description)
    , basicTest(isBasicTest)
{ }

TestContext::TestContext(const std::function<int()> &fn, const QString &key,
                         const QString &description, bool isBasicTest)
    : function(fn)
    , keyText(key)
    , descriptionText(description)
    , basicTest(isBasicTest)
{ }

TestContext::TestContext(FullTest *test, const QString &key, const QString &description,
                         bool isBasicTest)
    : fullTest(test)
    , keyText(key)
    , descriptionText(description)
    , basicTest(isBasicTest)
{ }

TestContext::~TestContext() = default;

int TestContext::exec(Kernel &kernel)
{
    if (function)
        return function();
    // This kind receives the static arguments held by Kernel, not the kernel object passed to
    // exec.
    if (functionMain)
        return functionMain(Kernel::argc, Kernel::argv);
    if (functionKernel)
        return functionKernel(kernel);
    if (fullTest) {
        // The first stage with a non-zero result ends the run and supplies the return value, so
        // shutDown is reached only after three zeros.
        if (const int r = fullTest->parseArguments(kernel))
            return r;
        if (const int r = fullTest->prepareTest(kernel))
            return r;
        if (const int r = fullTest->exec(kernel))
            return r;
        return fullTest->shutDown(kernel);
    }
    Logger::logFormatted<DEBUG>("TestContext::exec - no function pointer set !");
    return -1;
}

TestContext::operator bool() const
{
    return function || functionMain || functionKernel || fullTest;
}

QString TestContext::toString() const
{
    if (descriptionText.isEmpty())
        return keyText;
    return keyText + QLatin1String(", ") + descriptionText;
}

// One object is shared by all failed lookups and handed out as non-const, so callers must test it
// and not modify it.
TestContext &TestContext::empty()
{
    static TestContext nothing;
    return nothing;
}

// ---- TestContextMap

TestContextMap::TestContextMap() = default;

// Frees what is still registered at program end; after clear the map is empty and nothing is
// deleted twice.
TestContextMap::~TestContextMap()
{
    for (auto &entry : map)
        delete entry.second;
}

TestContextMap &TestContextMap::instance()
{
    static TestContextMap map;
    return map;
}

void TestContextMap::addTestContext(const QString &key, TestContext *entry)
{
    // A second test under the same key ends the program. Overwriting the entry would lose the only
    // owning pointer to the first test.
    if (map.count(key)) {
        Logger::printToCout(xprintF("TestContextMap::addTestContext, key '$' already added", key));
        xSleep(5000);
        std::exit(1);
    }
    map[key] = entry;
}

bool TestContextMap::hasTest(const QString &key) const
{
    return map.count(key) != 0;
}

void TestContextMap::clear()
{
    // The registry owns its entries: dropping them without freeing would lose them for good.
    for (auto &entry : map)
        delete entry.second;
    // Without this the destructor, or a second clear, would delete the same entries again.
    map.clear();
}

// ---- TestContextAdder

TestContextAdder::TestContextAdder() = default;

// Construction is the registration: the new entry goes into the map. The same key is given to the
// map and to the context, so key() matches the map's key, which showTests needs for its column
// width.
TestContextAdder::TestContextAdder(const std::function<int(Kernel &)> &fn, const QString &key,
                                   const QString &description, bool isBasicTest)
{
    addTestContext(key, new TestContext(fn, key, description, isBasicTest));
}

TestContextAdder::TestContextAdder(const std::function<int(int, char **)> &fn, const QString &key,
                                   const QString &description, bool isBasicTest)
{
    addTestContext(key, new TestContext(fn, key, description, isBasicTest));
}

TestContextAdder::TestContextAdder(const std::function<int()> &fn, const QString &key,
                                   const QString &description, bool isBasicTest)
{
    addTestContext(key, new TestContext(fn, key, description, isBasicTest));
}

TestContextAdder::TestContextAdder(FullTest *test, const QString &key, const QString &description,
                                   bool isBasicTest)
{
    addTestContext(key, new TestContext(test, key, description, isBasicTest));
}

void TestContextAdder::addTestContext(const QString &key, TestContext *entry)
{
    if (!entry)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("testContext == NULL"));
    // Must precede the load below, which would give null on the first registration.
    checkMap();
    registry.load()->addTestContext(key, entry);
}

void TestContextAdder::checkMap()
{
    ensureRegistry();
}

// An empty name, a missing registry and an unknown key end alike in the empty context, so callers
// need a single check.
TestContext &TestContextAdder::getTestContext(const QString &name)
{
    if (name.isEmpty())
        return TestContext::empty();
    TestContextMap *map = registry.load();
    if (!map) {
        Logger::logFormatted<DEBUG>("TestContextAdder::getTestContext, tcm == nullptr");
        return TestContext::empty();
    }
    const auto it = map->entries().find(name);
    return it == map->entries().end() ? TestContext::empty() : *it->second;
}

std::vector<TestContext *> TestContextAdder::getTests(const QString &filter)
{
    std::vector<TestContext *> out;
    if (TestContextMap *map = registry.load()) {
        for (const auto &entry : map->entries()) {
            if (selects(entry.first, filter))
                out.push_back(entry.second);
        }
    }
    return out;
}

std::vector<const TestContext *> TestContextAdder::getTestsByFilter(const QString &filter)
{
    const std::vector<TestContext *> tests = getTests(filter);
    return std::vector<const TestContext *>(tests.begin(), tests.end());
}

bool TestContextAdder::hasTest(const QString &name)
{
    TestContextMap *map = registry.load();
    return map && map->hasTest(name);
}

// Returns how many tests the filter selects, which can be more than it prints. With 3 basic and 2
// extra tests, an empty filter prints the 3 basic ones but returns 5.
int TestContextAdder::showTests(unsigned indent, const QString &filter)
{
    TestContextMap *map = registry.load();
    if (!map)
        return 0;
    const bool all = filter == QLatin1String("all");
    const bool noFilter = filter.isEmpty();
    int basic = 0;
    int total = 0;
    std::vector<const TestContext *> selected;
    int width = 0;
    for (const auto &entry : map->entries()) {
        ++total;
        if (entry.second->isBasicTest())
            ++basic;
        if (selects(entry.first, filter)) {
            selected.push_back(entry.second);
            width = std::max(width, int(entry.first.size()));
        }
    }
    for (const TestContext *tc : selected) {
        if (noFilter && !tc->isBasicTest())
            continue;
        QString line;
        // The mark separates extra tests from basic ones; with an empty filter only basic tests
        // are listed and it is not needed.
        if (!noFilter)
            line += tc->isBasicTest() ? QLatin1Char(' ') : QLatin1Char('+');
        line += tc->key();
        if (!tc->description().isEmpty()) {
            // Pads to the longest selected key plus two so that descriptions line up. With a
            // longest key of 10, that key gets 2 dots and one of 6 gets 6; the count cannot go
            // negative.
            line += QLatin1Char(' ') + QString(width + 2 - tc->key().size(), QLatin1Char('.'))
                + QLatin1Char(' ') + tc->description();
        }
        Logger::logFormatted<DEBUG>(indent + 4, line);
    }
    Logger::logFormatted<DEBUG>();
    Logger::logFormatted<DEBUG>(indent, "basic tests:$", basic);
    Logger::logFormatted<DEBUG>(indent, "extra tests:$", total - basic);
    Logger::logFormatted<DEBUG>(indent, "all   tests:$", total);
    Logger::logFormatted<DEBUG>();
    if (all)
        return int(selected.size());
    if (noFilter)
        Logger::logFormatted<DEBUG>(indent, "Tests total:$", total);
    else
        Logger::logFormatted<DEBUG>(indent, "Tests total:$ of $ - filtered by:'$'",
                                    int(selected.size()), total, filter);
    return int(selected.size());
}

void TestContextAdder::showTestsOrAll(unsigned indent, const QString &filter)
{
    // A filter without a match falls back to the complete list. With no registry, both calls
    // return 0 and print nothing.
    if (showTests(indent, filter) == 0)
        showTests(indent, QStringLiteral("all"));
}

void TestContextAdder::deleteAll()
{
    // The pointer is taken away before the entries are freed, so later lookups find no registry
    // and a repeated call does nothing.
    if (TestContextMap *map = registry.exchange(nullptr))
        map->clear();
}

// ---- ModuleTests

ModuleTests::ModuleTests(std::initializer_list<TestContextAdder>) { }

} // namespace orv
