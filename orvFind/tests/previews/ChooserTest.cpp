#include "LogRecorder.h"
#include "PreviewsFixture.h"

#include "dir/AbstractPreviewDir.h"
#include "gui/previews/PreviewDefault.h"

#include <orv/PreviewAscii.h>
#include <orv/PreviewHex.h>
#include <orv/PreviewImage.h>
#include <orv/XButton.h>
#include <orv/XLineEdit.h>
#include <orv/XTools.h>

#include <QTest>

#include <string>
#include <vector>

using prevtest::countingApp;
using prevtest::starts;

namespace {

enum class Shown { Unchanged, Image, Text, Default, Directory };

constexpr unsigned none = 0;
constexpr unsigned ctrl = Qt::ControlModifier;
constexpr unsigned ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

struct Row
{
    const char *name; // a folder when it ends with "/"
    unsigned modifiers;
    Shown shown;
    bool dialog; // CONTROL+ALT opens the exec-file dialog
};

// The extensions bound to the counting helper: an image, a text and an unregistered one.
const char *const boundExtensions[] = {"png", "txt", "dat"};

const std::vector<Row> rows = {
    // A folder goes to the directory preview, with CONTROL too (it has no text); CONTROL+ALT
    // asks the exec-file dialog.
    {"folder/", none, Shown::Directory, false},
    {"folder/", ctrl, Shown::Directory, false},
    {"folder/", ctrlAlt, Shown::Unchanged, true},
    // A bound image goes to the image preview, never to its application.
    {"photo.png", none, Shown::Image, false},
    {"photo.png", ctrl, Shown::Text, false},
    {"photo.png", ctrlAlt, Shown::Unchanged, true},
    // A bound extension without a preview of its own: the default preview shows the binding.
    {"data.dat", none, Shown::Default, false},
    {"data.dat", ctrl, Shown::Text, false},
    {"data.dat", ctrlAlt, Shown::Unchanged, true},
    {"notes.xyz", none, Shown::Default, false},
    {"notes.xyz", ctrl, Shown::Text, false},
    {"notes.xyz", ctrlAlt, Shown::Unchanged, true},
    // Upper case: the registry is asked in lower case.
    {"README.TXT", none, Shown::Text, false},
    {"README.TXT", ctrl, Shown::Text, false},
    {"README.TXT", ctrlAlt, Shown::Unchanged, true},
    {"Makefile", none, Shown::Default, false},
    {"Makefile", ctrl, Shown::Text, false},
    {"Makefile", ctrlAlt, Shown::Unchanged, true},
};

// What an explicit open starts: bound extensions (the upper-case one through lower case).
struct OpenRow
{
    const char *name;
    bool started;
};
const std::vector<OpenRow> openRows = {
    {"folder/", false},   {"photo.png", true},  {"data.dat", true},
    {"notes.xyz", false}, {"README.TXT", true}, {"Makefile", false},
};

class Chooser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Every file is the helper under another name, so running the file itself counts too.
        for (const char *name : {"photo.png", "data.dat", "notes.xyz", "README.TXT", "Makefile"})
            ASSERT_TRUE(QFile::link(runtest::helper(), dir.file(name)));
        dir.createDir("folder");
    }

    QFileInfo fileOf(const char *name) const
    {
        QString n = QString::fromLatin1(name);
        if (n.endsWith('/'))
            n.chop(1);
        return QFileInfo(dir.file(n));
    }

    void bindAll(const QString &countFile)
    {
        for (const char *ext : boundExtensions)
            MapOpenWith::instance().add_OpenWith(ext, countingApp("helper", countFile));
    }

    QWidget *widgetOf(Shown shown) const
    {
        orvFinder::XContainerPreviews *c = pane.container;
        switch (shown) {
        case Shown::Image:
            return c->preview_by_extension("png")->widget_preview();
        case Shown::Text:
            return c->preview_by_extension("txt")->widget_preview();
        case Shown::Default:
            return c->preview_default()->widget_preview();
        case Shown::Directory:
            return c->previewDirectory()->widget_preview();
        case Shown::Unchanged:
            break;
        }
        return c->preview_hex()->widget_preview();
    }

    orvtest::TestDir dir;
    prevtest::StateGuard state;
    prevtest::Pane pane;
};

} // namespace

TEST_F(Chooser, SelectingStartsNothingAndOnlyExplicitOpensAndExecuteDo)
{
    struct Expected
    {
        std::string what;
        QString countFile;
        int starts;
    };
    std::vector<Expected> expected;
    int dialogs = 0;
    QString dialogPath;
    bool execute = false;
    QString dialogCount;
    orvFinder::DiaExecFile::setRunner([&](orvFinder::DiaExecFile &dialog) {
        ++dialogs;
        dialogPath = dialog.edPath->text();
        dialog.show();
        if (execute) {
            dialog.edEnvironment->setText("--ORVH_COUNT " + dialogCount);
            QTest::mouseClick(dialog.buttonExecute, Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog.buttonCancel, Qt::LeftButton);
        }
        return dialog.result();
    });

    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &row = rows[i];
        const std::string what = std::string(row.name) + " mod " + std::to_string(row.modifiers);
        SCOPED_TRACE(what);
        const QFileInfo file = fileOf(row.name);
        const QString count = dir.file(QString("count-%1").arg(i));
        bindAll(count);
        // The hex preview is in front before each selection: "unchanged" keeps it there.
        pane.container->setCurrentWidget(pane.container->preview_hex()->widget_preview());
        orv::KernelGUI::set_modifier(row.modifiers);

        dialogs = 0;
        execute = false;
        pane.chooser.select_file(file);
        EXPECT_EQ(pane.container->currentWidget(), widgetOf(row.shown));
        EXPECT_EQ(dialogs, row.dialog ? 1 : 0);
        expected.push_back({what + " selected", count, 0});
        if (!row.dialog)
            continue;
        EXPECT_EQ(dialogPath, file.absoluteFilePath());
        // "Execute" runs the file itself, once.
        const QString execCount = dir.file(QString("exec-%1").arg(i));
        execute = true;
        dialogCount = execCount;
        pane.chooser.select_file(file);
        EXPECT_EQ(dialogs, 2);
        // A folder is no program: it runs nothing.
        expected.push_back({what + " executed", execCount, file.isDir() ? 0 : 1});
    }
    orv::KernelGUI::set_modifier(0);

    for (size_t i = 0; i < openRows.size(); ++i) {
        const OpenRow &row = openRows[i];
        SCOPED_TRACE(row.name);
        const QString count = dir.file(QString("open-%1").arg(i));
        bindAll(count);
        QWidget *before = pane.container->currentWidget();
        EXPECT_EQ(pane.chooser.open_bound(fileOf(row.name)), row.started);
        EXPECT_EQ(pane.container->currentWidget(), before);
        expected.push_back({std::string(row.name) + " opened", count, row.started ? 1 : 0});
    }

    // Starts are detached: wait for those expected, then give late ones time to show.
    for (const Expected &e : expected) {
        if (e.starts > 0)
            runtest::waitFor([&] { return starts(e.countFile) >= e.starts; }, 10000);
    }
    runtest::spin(300);
    for (const Expected &e : expected)
        EXPECT_EQ(starts(e.countFile), e.starts) << e.what;
}

TEST_F(Chooser, DefaultPreviewShowsTheBindingOfASelectedFile)
{
    const QString count = dir.file("count");
    bindAll(count);
    pane.chooser.select_file(fileOf("data.dat"));
    orvFinder::PreviewDefault *def = pane.container->preview_default();
    EXPECT_EQ(orvFinder::ContextPreviews::currentPreview(), def);
    EXPECT_EQ(def->buttonApp->text(), "helper");
    EXPECT_TRUE(def->association);

    pane.chooser.select_file(fileOf("notes.xyz"));
    EXPECT_EQ(def->buttonApp->text(), "New App ...");
    EXPECT_FALSE(def->association);
    // A single-character name has no extension: the default preview.
    pane.chooser.select_file(QFileInfo(dir.createFile("x", "x")));
    EXPECT_EQ(pane.container->currentWidget(), def->widget_preview());
}

TEST_F(Chooser, CyclingWalksTheStandardPreviewsOnceInRegistrationOrder)
{
    const std::vector<orv::Preview *> &standard = pane.container->standard_previews();
    ASSERT_EQ(standard.size(), 5u);
    EXPECT_EQ(standard[0], pane.container->preview_default());
    EXPECT_EQ(standard[1], pane.container->preview_hex());
    EXPECT_EQ(standard[3], pane.container->preview_by_extension("txt"));
    EXPECT_EQ(standard[4], pane.container->preview_by_extension("png"));

    const QFileInfo text(dir.createFile("a.txt", "hello\n"));
    pane.chooser.select_file(text);
    ASSERT_EQ(pane.container->currentWidget(), standard[3]->widget_preview());
    // The next one after the text preview; the image preview cannot open a text and is passed.
    pane.chooser.cycle_previews();
    EXPECT_NE(pane.container->currentWidget(), standard[3]->widget_preview());
    EXPECT_EQ(orvFinder::ContextPreviews::currentPreview(), standard[3]);

    // By type: the hex preview.
    pane.chooser.set_preview(pane.container->preview_hex()->type());
    EXPECT_EQ(pane.container->currentWidget(), standard[1]->widget_preview());

    // A file that vanished ends the walk at once.
    ASSERT_TRUE(QFile::remove(text.absoluteFilePath()));
    ASSERT_FALSE(QFileInfo::exists(text.absoluteFilePath()));
    QWidget *before = pane.container->currentWidget();
    pane.chooser.cycle_previews();
    EXPECT_EQ(pane.container->currentWidget(), before);
}

TEST_F(Chooser, HexRequestOfTheDefaultPreviewShowsTheContainersHexPreview)
{
    const QFileInfo file(dir.createFile("blob.bin", "abc"));
    pane.chooser.select_file(file);
    orvFinder::PreviewDefault *def = pane.container->preview_default();
    orv::KernelGUI::set_modifier(ctrl);
    QTest::mouseClick(def->buttonHex, Qt::LeftButton);
    orv::KernelGUI::set_modifier(0);
    EXPECT_EQ(pane.container->currentWidget(), pane.container->preview_hex()->widget_preview());
    EXPECT_EQ(pane.container->preview_hex()->file_info().absoluteFilePath(),
              file.absoluteFilePath());
}

// However a folder reaches the chooser, the text preview never gets it: no "does not exist" or
// "problems loading" error for a folder that is there.
TEST_F(Chooser, AFolderNeverGoesToTheTextPreview)
{
    const QFileInfo folder = fileOf("folder/");
    orv::Preview *text = pane.container->preview_by_extension("txt");
    const QFileInfo shownBefore(dir.createFile("a.txt", "text\n"));
    const struct
    {
        const char *how;
        unsigned modifiers;
        bool asText; // through on_select_textviewer, else select_file
        Shown shown;
    } ways[] = {
        {"selected", none, false, Shown::Directory},
        {"selected with CONTROL", ctrl, false, Shown::Directory},
        // The text viewer shows no folder: the page before stays.
        {"asked to show as text", none, true, Shown::Text},
    };
    // The language table is read at the first translation, before the recording.
    orv::xt(QStringLiteral("cannot be read"));
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        pane.chooser.select_file(shownBefore);
        orv::KernelGUI::set_modifier(way.modifiers);
        orvtest::LogCapture log;
        if (way.asText)
            pane.chooser.on_select_textviewer(folder);
        else
            pane.chooser.select_file(folder);
        orv::KernelGUI::set_modifier(0);
        log.stop();
        std::vector<std::string> errors;
        for (const auto &line : log.recorder->atLevel(orv::ERROR))
            errors.push_back(line.text.toStdString());
        EXPECT_EQ(errors, std::vector<std::string>());
        EXPECT_EQ(pane.container->currentWidget(), widgetOf(way.shown));
        EXPECT_NE(text->file_info().absoluteFilePath(), folder.absoluteFilePath());
    }
}
