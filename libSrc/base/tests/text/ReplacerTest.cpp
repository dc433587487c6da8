#include <orv/Replacer.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Sets a variable for the scope of one test and removes it afterwards.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : name(name)
    {
        qputenv(name, value);
    }
    ~ScopedEnv() { qunsetenv(name); }

private:
    const char *name;
};

// A replacer that knows one name of its own.
struct OwnReplacer : orv::Replacer
{
    using orv::Replacer::Replacer;

protected:
    QString map_key_to_val(const QString &name) const override
    {
        return name == QLatin1String("OWN") ? QStringLiteral("mine") : QString();
    }
};

} // namespace

TEST(Replacer, FileVariablesAndFallbacks)
{
    const ScopedEnv env("ORVTEST_REPL", "envValue");
    const orv::Replacer r(QFileInfo("/data/report.tar.gz"));
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"$(O_FILE)", "report.tar.gz"},
        {"$(O_SUFFIX)", "gz"},
        {"$(O_BASE)", "report"},
        {"$(O_DIR)", "/data"},
        {"x=$(O_PATH);", "x=/data/report.tar.gz;"},
        {"$(ORVTEST_REPL)/a", "envValue/a"},
        {"$(ORVTEST_UNKNOWN)", "$(ORVTEST_UNKNOWN)"},
        {" $(O_FILE)", " $(O_FILE)"}, // a leading blank switches replacement off
        {"cost $5 $", "cost $5 $"}, // a lone dollar sign stays with its neighbour
        {"$$(O_FILE)", "$$(O_FILE)"}, // "$$" is copied, the "(" that follows is plain text
        {"a$(O_BASE", "a"}, // an unfinished reference is dropped
        {"$(a(b)c)", "$(a(b)c)"}, // the first ")" ends the name "a(b"
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(r.replace(c.text), QString::fromUtf8(c.expected));
    }
}

TEST(Replacer, ValuesAreNotExpandedAgain)
{
    const ScopedEnv a("ORVTEST_A", "$(ORVTEST_B)");
    const ScopedEnv b("ORVTEST_B", "b");
    EXPECT_EQ(orv::Replacer().replace("$(ORVTEST_A)"), "$(ORVTEST_B)");
    EXPECT_EQ(orv::replaceEnv("<$(ORVTEST_A)>"), "<$(ORVTEST_B)>");
}

TEST(Replacer, MapperDerivedClassAndFileOrder)
{
    orv::Replacer noFile;
    noFile.keyMapper = [](const QString &n) {
        return n == "K" ? QString("k") : QString();
    };
    EXPECT_EQ(noFile.replace("$(K)$(O_FILE)"), "k$(O_FILE)");

    // With a file, the file parts take the place of the mapper's result.
    orv::Replacer withFile(QFileInfo("/t/f.txt"));
    withFile.keyMapper = noFile.keyMapper;
    EXPECT_EQ(withFile.replace("$(K)$(O_FILE)"), "$(K)f.txt");

    const OwnReplacer own(QFileInfo("/t/f.txt"));
    EXPECT_EQ(own.replace("$(OWN)-$(O_BASE)"), "mine-f");
}

TEST(Replacer, ArgumentsKeepTheirBoundaries)
{
    // A hostile file name must not add or merge arguments of the command.
    const orv::Replacer r(QFileInfo("/tmp/a\" --evil 'x y.txt"));
    const QStringList args = r.replaceArguments({"--open", "$(O_PATH)", "--dir=$(O_DIR)"});
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args[0], "--open");
    EXPECT_EQ(args[1], "/tmp/a\" --evil 'x y.txt");
    EXPECT_EQ(args[2], "--dir=/tmp");
}

TEST(Replacer, ReplaceEnvUsesOnlyTheEnvironment)
{
    const ScopedEnv env("ORVTEST_PATH", "/opt/\xc3\xa4");
    EXPECT_EQ(orv::replaceEnv("$(ORVTEST_PATH)/source/orv/data/"),
              QString::fromUtf8("/opt/\xc3\xa4/source/orv/data/"));
    EXPECT_EQ(orv::replaceEnv("$(O_FILE) $x"), "$(O_FILE) $x");
    EXPECT_EQ(orv::replaceEnv("\t$(ORVTEST_PATH)"), "\t$(ORVTEST_PATH)");
    EXPECT_EQ(orv::replaceEnv(""), "");
}

TEST(Replacer, ReplaceVariablesWithMapper)
{
    const auto same = [](const QString &n) {
        return n;
    };
    EXPECT_EQ(orv::replace_variables("a$(X)b$(#X)c", same), "a$(X)bc");
    const auto upper = [](const QString &n) {
        return n.toUpper();
    };
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"$(ab)", "AB"},  {"$$(ab)", "$AB"}, // a lone "$" is copied, the next one opens
        {"$(a(b)", "AB"}, // "(" inside a name is skipped
        {"x$(ab", "x"}, // an open reference at the end is dropped
        {"$ab", "$ab"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(orv::replace_variables(c.text, upper), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(orv::replace_variables("$(ab)", nullptr), "$(ab)");
    EXPECT_EQ(orv::replace_variables("", upper), "");
    EXPECT_EQ(orv::replace_variables(QString(), upper), "");
}

TEST(Environment, ReadTestAndSet)
{
    orv::setEnv("ORVTEST_SET", "a\"b\"c");
    EXPECT_EQ(orv::getEnv("ORVTEST_SET"), "abc"); // double quotes are removed
    EXPECT_TRUE(orv::hasEnv("ORVTEST_SET"));
    EXPECT_EQ(orv::getEnvironmentMap()["ORVTEST_SET"], "abc");
    qunsetenv("ORVTEST_SET");
    EXPECT_FALSE(orv::hasEnv("ORVTEST_SET"));
    EXPECT_EQ(orv::getEnv("ORVTEST_SET"), "");

    const struct
    {
        const char *value;
        bool isEnv;
        bool vm;
    } cases[] = {
        {"true", true, true}, {"1", true, true},       {"TRUE", true, true},
        {"True", true, true}, {"yes", false, false},   {"on", false, true},
        {"ON", false, true},  {"TRUE ", false, false}, {"", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const ScopedEnv flag("ORVTEST_FLAG", c.value);
        const ScopedEnv vm("ORVVM", c.value);
        EXPECT_EQ(orv::isEnv("ORVTEST_FLAG"), c.isEnv);
        EXPECT_EQ(orv::is_running_inside_VM(), c.vm);
    }
}

TEST(Environment, HardwareThreads)
{
    const unsigned int hw = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(orv::count_hardware_threads(0), 1u);
    EXPECT_EQ(orv::count_hardware_threads(1), 1u);
    EXPECT_EQ(orv::count_hardware_threads(hw), hw);
    EXPECT_EQ(orv::count_hardware_threads(hw + 100), hw);
}
