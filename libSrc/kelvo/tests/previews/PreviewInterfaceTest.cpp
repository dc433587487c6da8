/*
 * Pins down what the preview base class does by itself, through a small subclass that adds a label
 * and a list of extensions. Covered are suffix matching, the extension text, the category
 * questions, the answers given before a widget exists, the count of open files and the lines
 * logged by default methods. The files named here are never read, so their paths need not exist.
 */
#include <orv/Preview.h>
#include <orv/XMemFile.h>

#include "LogRecorder.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The least concrete preview: a label, the extensions it is given.
class LabelPreview : public orv::Preview
{
public:
    explicit LabelPreview(std::initializer_list<const char *> extensions)
    {
        for (const char *e : extensions)
            file_extensions.insert(QString::fromLatin1(e));
    }
    // Without ini() the label is still null, which delete accepts.
    ~LabelPreview() override { delete label; }
    bool open_file(const QFileInfo &file) override
    {
        // Feeds the counter behind open_counter(); close_preview() is its counterpart. A subclass
        // has to make both calls itself.
        count_open();
        shown = file;
        return true;
    }
    void close_preview() override { count_close(); }
    QWidget *widget_preview() override { return label; }
    // Two categories joined bit by bit, so is_text() and is_hex() are both true for this preview.
    unsigned get_category() const override { return CategoryText | CategoryHex; }
    void ini() override { label = new QLabel; }
    QFileInfo file_info() override { return shown; }
    QString type() override { return QStringLiteral("LabelPreview"); }
    QString author() override { return QStringLiteral("orv"); }
    QString toString() override { return name(); }

    // Null until ini(), which lets the tests ask the base class about a preview without a widget.
    QLabel *label = nullptr;
    QFileInfo shown;
};

} // namespace

TEST(Preview, SuffixMatching)
{
    LabelPreview preview {"cpp", "gz", "txt"};
    struct Case
    {
        const char *file;
        bool handled;
    };
    const Case cases[] = {
        {"Main.CPP", true}, // the suffix is compared in lower case
        {"archive.tar.gz", true}, // only the text after the last dot counts
        {"archive.tar", false},
        {"README", false}, // no suffix: only the empty extension would match
        {"notes.txt", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(preview.can_handle_file(QFileInfo(QString::fromLatin1(c.file))), c.handled);
    }
    // A name without a dot has an empty suffix, so registering the empty extension is the way to
    // accept such files.
    LabelPreview withEmpty {""};
    EXPECT_TRUE(withEmpty.can_handle_file(QFileInfo(QStringLiteral("README"))));
}

TEST(Preview, ExtensionsTextAndCategories)
{
    // There is no default constructor, so empty braces call the list constructor with no
    // extensions.
    LabelPreview none {};
    EXPECT_EQ(none.file_extentions_as_string(), QString());
    LabelPreview one {"txt"};
    // The comma follows each extension, the last one included.
    EXPECT_EQ(one.file_extentions_as_string(), QStringLiteral("txt,"));
    LabelPreview two {"a", "b"};
    const QString text = two.file_extentions_as_string();
    // Either order is accepted, as the test does not rely on how the extensions are stored.
    EXPECT_TRUE(text == QStringLiteral("a,b,") || text == QStringLiteral("b,a,"))
        << text.toStdString();
    EXPECT_EQ(two.get_file_extensions().size(), 2u);

    EXPECT_TRUE(one.is_text());
    EXPECT_TRUE(one.is_hex());
    EXPECT_FALSE(one.is_xml());
    EXPECT_FALSE(one.is_image());
    EXPECT_FALSE(one.is_dir());
    EXPECT_FALSE(one.is_user_defined());
    // LabelPreview does not override name(), so this is the base class's own. Unlike suffixes,
    // names are compared with their case.
    EXPECT_EQ(one.name(), QStringLiteral("Preview"));
    EXPECT_TRUE(one.is_name(QStringLiteral("Preview")));
    EXPECT_FALSE(one.is_name(QStringLiteral("preview")));
    EXPECT_EQ(one.fileOpener_parent(), nullptr);
    EXPECT_TRUE(one.listenerDoubleClick.isEnabled());
}

TEST(Preview, WidgetNotBuiltYet)
{
    LabelPreview preview {"txt"};
    // With no widget the size is 0 x 0 and the preview counts as hidden, rather than the null
    // pointer being followed.
    EXPECT_EQ(preview.current_size(), QSize(0, 0));
    EXPECT_FALSE(preview.is_visible());
    preview.ini();
    preview.label->resize(120, 40);
    EXPECT_EQ(preview.current_size(), QSize(120, 40));
    // Built and sized, but never shown.
    EXPECT_FALSE(preview.is_visible());
    EXPECT_EQ(preview.get_font().pointSize(), 14);
}

TEST(Preview, OpenCounterNeverBelowZero)
{
    // The counter is shared by the previews of the whole process, and earlier tests may have left
    // it above zero, so the test measures from its present value.
    const int before = orv::Preview::open_counter();
    LabelPreview preview {"txt"};
    preview.open_file(QFileInfo(QStringLiteral("/tmp/a.txt")));
    EXPECT_EQ(orv::Preview::open_counter(), before + 1);
    EXPECT_TRUE(preview.is_file(QFileInfo(QStringLiteral("/tmp/a.txt"))));
    // The count stands at before + 1 and is closed before + 3 times, two more than needed: from 0
    // it goes to 1, and three closes must end at 0, not at -2.
    for (int i = 0; i < before + 3; ++i)
        preview.close_preview();
    EXPECT_EQ(orv::Preview::open_counter(), 0);
}

TEST(Preview, DebugAndDefaultLines)
{
    // Has to start before the preview is built and stop after the inner block, whose end runs the
    // destructor that logs the last expected line.
    orvtest::LogCapture log;
    ASSERT_TRUE(log.started);
    {
        LabelPreview preview {"txt"};
        // Turning debug off adds no line; turning it on adds the first one below.
        preview.set_debug(false);
        EXPECT_FALSE(preview.is_debug());
        preview.set_debug(true);
        EXPECT_TRUE(preview.is_debug());
        EXPECT_FALSE(preview.set_mem_file(orv::XMemFile()));
        preview.set_string(QStringLiteral("abc"));
        preview.set_background_color(Qt::red);
    }
    std::vector<std::string> lines;
    // Keeps the lines that mention a preview, so that unrelated logging cannot break the exact
    // comparison.
    for (const std::string &line : log.stop()) {
        if (line.find("Preview") != std::string::npos)
            lines.push_back(line);
    }
    // The order is that of the calls. set_string accounts for two lines, and the base destructor
    // comes last.
    const std::vector<std::string> expected {
        "LabelPreview::set_debug, true",
        "Preview::set_mem_file - overwrite me or don't call me !",
        "Preview::set_string, overwrite me",
        "Preview::set_string <<<abc>>>",
        "Preview::set_background_color, overwrite me!",
        "Preview::~Preview",
    };
    EXPECT_EQ(lines, expected);
}
