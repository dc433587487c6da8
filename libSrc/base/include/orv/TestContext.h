#pragma once

#include <orv/base_export.h>

#include <QString>

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

namespace orv {

class Kernel;

// A program run as a test object: arguments, preparation, the run and the shut-down in turn.
class ORV_BASE_EXPORT FullTest
{
public:
    virtual ~FullTest();
    virtual int exec(Kernel &kernel) = 0;
    virtual int parseArguments(Kernel &kernel);
    virtual int prepareTest(Kernel &kernel);
    virtual int shutDown(Kernel &kernel);
};

// One entry of the program registry: a name, a description and what to run.
class ORV_BASE_EXPORT TestContext
{
public:
    TestContext();
    TestContext(const std::function<int(Kernel &)> &fn, const QString &key,
                const QString &description, bool isBasicTest);
    TestContext(const std::function<int(int, char **)> &fn, const QString &key,
                const QString &description, bool isBasicTest);
    TestContext(const std::function<int()> &fn, const QString &key, const QString &description,
                bool isBasicTest);
    TestContext(FullTest *test, const QString &key, const QString &description, bool isBasicTest);
    virtual ~TestContext();

    // Runs the entry; -1 when there is nothing to run.
    virtual int exec(Kernel &kernel);

    explicit operator bool() const;
    QString key() const { return keyText; }
    QString description() const { return descriptionText; }
    bool isBasicTest() const { return basicTest; }
    QString toString() const;

    // The answer for a name that is not registered.
    static TestContext &empty();

protected:
    std::function<int()> function;
    std::function<int(int, char **)> functionMain;
    std::function<int(Kernel &)> functionKernel;
    FullTest *fullTest = nullptr;
    QString keyText;
    QString descriptionText;
    bool basicTest = false;
};

// The registry itself: one per process, made on the first registration.
class ORV_BASE_EXPORT TestContextMap
{
public:
    virtual ~TestContextMap();
    static TestContextMap &instance();

    // A key registered twice ends the process (exit code 1).
    void addTestContext(const QString &key, TestContext *entry);
    bool hasTest(const QString &key) const;
    // Removes and frees every entry.
    void clear();
    const std::map<QString, TestContext *> &entries() const { return map; }

private:
    TestContextMap();
    std::map<QString, TestContext *> map;
};

// Registers an entry when constructed, usually as a static object before main.
class ORV_BASE_EXPORT TestContextAdder
{
public:
    TestContextAdder(const std::function<int(Kernel &)> &fn, const QString &key,
                     const QString &description, bool isBasicTest);
    TestContextAdder(const std::function<int(int, char **)> &fn, const QString &key,
                     const QString &description, bool isBasicTest);
    TestContextAdder(const std::function<int()> &fn, const QString &key, const QString &description,
                     bool isBasicTest);
    TestContextAdder(FullTest *test, const QString &key, const QString &description,
                     bool isBasicTest);

    static TestContext &getTestContext(const QString &name);
    // Entries in key order whose key holds the filter, ignoring case; "all" and "" take all.
    static std::vector<TestContext *> getTests(const QString &filter);
    static std::vector<const TestContext *> getTestsByFilter(const QString &filter);
    static bool hasTest(const QString &name);
    // Lists entries in the log: the basic ones without a filter, all with "all"; the count selected.
    static int showTests(unsigned indent, const QString &filter);
    // As showTests, then every entry when the filter selects none: an unknown name shows what runs.
    static void showTestsOrAll(unsigned indent, const QString &filter);
    // Empties the registry and frees its entries.
    static void deleteAll();

protected:
    TestContextAdder();
    void addTestContext(const QString &key, TestContext *entry);
    void checkMap();
};

// The registrations of one source unit.
class ORV_BASE_EXPORT ModuleTests
{
public:
    ModuleTests(std::initializer_list<TestContextAdder> adders);
};

} // namespace orv
