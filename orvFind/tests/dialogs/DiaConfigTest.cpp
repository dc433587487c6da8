/*
 * Checks the configuration dialog by comparing the record that goes in through setup() with the
 * one config() gives back after a click on OK or Cancel. Two helpers build a record and compare
 * records field by field; the tests change single widgets in between and look at what reaches the
 * result. The cache tests look instead at the process-wide state of orv::XCache and at real files
 * in its folder. Queued box answers, the folder chooser and the cache switch would outlive a test,
 * so the fixture resets them afterwards.
 */
#include "QtPrinters.h"
#include "TestDir.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/config/DiaWinFinderConfig.h"

#include <orv/DialogProviders.h>
#include <orv/KernelGUI.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XCache.h>
#include <orv/XCheckBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XTools.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using orvFinder::DiaOrvFinderConfig;
using orvtest::TestDir;

namespace {

// A record whose every field differs from the defaults, with values the dialog's lists lack.
WinFinderConfig unusualRecord(const TestDir &dir)
{
    WinFinderConfig r;
    r.flagUseFilter = false;
    r.flagTreeDirOnly = true;
    r.flagTreeDateSize = true;
    r.flagTreeMouseOverInfo = false;
    r.flagStatusBar = true;
    r.flagConfirmQuit = true;
    r.flag_ov_read_only = false;
    r.flag_ov_trad_chinese = true;
    // The text form of this list is "log,md,txt", sorted whatever the order here; the Cancel test
    // relies on that.
    r.textFileExtensions = {QStringLiteral("md"), QStringLiteral("txt"), QStringLiteral("log")};
    r.filter = {QFileInfo(dir.createDir(QStringLiteral("hidden one"))),
                QFileInfo(dir.createDir(QStringLiteral("hidden/two")))};
    r.countThreads = 9;
    // Two separate bits, 130 as a number, so a dialog that kept only one of them would be noticed.
    r.filterBits = 2 | 128;
    r.scope = 2;
    // False going in, so the true that is read back after OK must come from the dialog and not
    // from the record.
    r.flagRegEx = false;
    r.fontSizeHexView = 40;
    r.fontSize = 33;
    r.flagRuler = false;
    r.flagAutoWrap = true;
    r.HotkeyCyclePreviews = (1u << 26) | (1u << 27);
    r.flagUseStartFolder = false;
    r.startFolder = dir.path();
    r.homeFolder = dir.file(QStringLiteral("home"));
    r.flagUseRootFolder = true;
    r.root = QStringLiteral("/");
    r.flagPropAutoLoad = false;
    r.max_file_size_auto_calc_checksums = 7;
    r.openWithConfig = dir.file(QStringLiteral("apps.xml"));
    r.timeout_test_process = 99;
    return r;
}

// Every field, the two OK always sets excepted.
void expectSameFields(const WinFinderConfig &a, const WinFinderConfig &b)
{
    // The two left out are flagRegEx and flagDarkTheme, which the caller checks itself. EXPECT
    // instead of ASSERT lets one run report every field that differs. A field added to the record
    // needs a line here, or its loss goes unnoticed.
    EXPECT_EQ(a.flagUseFilter, b.flagUseFilter);
    EXPECT_EQ(a.flagTreeDirOnly, b.flagTreeDirOnly);
    EXPECT_EQ(a.flagTreeDateSize, b.flagTreeDateSize);
    EXPECT_EQ(a.flagTreeMouseOverInfo, b.flagTreeMouseOverInfo);
    EXPECT_EQ(a.flagStatusBar, b.flagStatusBar);
    EXPECT_EQ(a.flagConfirmQuit, b.flagConfirmQuit);
    EXPECT_EQ(a.flag_ov_read_only, b.flag_ov_read_only);
    EXPECT_EQ(a.flag_ov_trad_chinese, b.flag_ov_trad_chinese);
    // Compared as sorted text, so the order in which extensions were entered does not count and a
    // failure prints both lists.
    EXPECT_EQ(a.ext_as_string(true), b.ext_as_string(true));
    EXPECT_TRUE(a.filter == b.filter)
        << a.filter_as_string().toStdString() << " / " << b.filter_as_string().toStdString();
    EXPECT_EQ(a.countThreads, b.countThreads);
    EXPECT_EQ(a.filterBits, b.filterBits);
    EXPECT_EQ(a.scope, b.scope);
    EXPECT_EQ(a.fontSizeHexView, b.fontSizeHexView);
    EXPECT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.flagRuler, b.flagRuler);
    EXPECT_EQ(a.flagAutoWrap, b.flagAutoWrap);
    EXPECT_EQ(a.HotkeyCyclePreviews, b.HotkeyCyclePreviews);
    EXPECT_EQ(a.flagUseStartFolder, b.flagUseStartFolder);
    EXPECT_EQ(a.startFolder, b.startFolder);
    EXPECT_EQ(a.homeFolder, b.homeFolder);
    EXPECT_EQ(a.flagUseRootFolder, b.flagUseRootFolder);
    EXPECT_EQ(a.root, b.root);
    EXPECT_EQ(a.flagPropAutoLoad, b.flagPropAutoLoad);
    EXPECT_EQ(a.max_file_size_auto_calc_checksums, b.max_file_size_auto_calc_checksums);
    EXPECT_EQ(a.openWithConfig, b.openWithConfig);
    EXPECT_EQ(a.timeout_test_process, b.timeout_test_process);
}

struct ConfigDialogTest : ::testing::Test
{
    // An answer left in the queue would be taken by the next box, whichever test opens it.
    void SetUp() override { orv::XBox::clearAnswers(); }
    void TearDown() override
    {
        orv::XBox::clearAnswers();
        // The choosers set by the folder test capture its local variables by reference, so they
        // must not stay installed once that test has returned.
        orv::DialogProviders::setFolderChooser({});
        orv::XCache::enable_cache(false);
    }
};

} // namespace

TEST_F(ConfigDialogTest, OkWithoutChangesKeepsEveryFieldAlsoValuesTheListsLack)
{
    TestDir dir;
    // The second record holds the defaults. The trace shows the thread count, 9 for the unusual
    // record, to tell the two rounds apart.
    for (const WinFinderConfig &record : {unusualRecord(dir), WinFinderConfig()}) {
        SCOPED_TRACE(record.countThreads);
        DiaOrvFinderConfig dialog(nullptr);
        dialog.setup(record);
        dialog.buttonOk->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const WinFinderConfig out = dialog.config();
        expectSameFields(out, record);
        EXPECT_TRUE(out.flagRegEx);
        // This flag follows the style the program is running with, not the record passed to
        // setup().
        EXPECT_EQ(out.flagDarkTheme, orv::KernelGUI::isOrvStyleDark());
    }
}

TEST_F(ConfigDialogTest, CancelKeepsTheCopyAndAnExtensionRemovedOnOkIsGone)
{
    TestDir dir;
    const WinFinderConfig record = unusualRecord(dir);
    {
        DiaOrvFinderConfig dialog(nullptr);
        dialog.setup(record);
        dialog.editExtensions->setPlainText(QStringLiteral("md,txt"));
        dialog.buttonCancel->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // The edited text was "md,txt", yet "log" is still there: the text field reaches the copy
        // on OK, not while typing.
        EXPECT_EQ(dialog.config().ext_as_string(true), QStringLiteral("log,md,txt"));
    }
    DiaOrvFinderConfig dialog(nullptr);
    dialog.setup(record);
    dialog.editExtensions->setPlainText(QStringLiteral("md,txt"));
    dialog.buttonOk->click();
    EXPECT_EQ(dialog.config().ext_as_string(true), QStringLiteral("md,txt"));
}

TEST_F(ConfigDialogTest, FolderFilterShowsOneFolderPerLineAndKeepsTypedFolders)
{
    TestDir dir;
    const QString a = dir.createDir(QStringLiteral("a"));
    const QString b = dir.createDir(QStringLiteral("b"));
    const QString typed = dir.createDir(QStringLiteral("typed"));
    const QString chosen = dir.createDir(QStringLiteral("chosen"));
    WinFinderConfig record;
    // Given as b, a and expected in the field as a, b: the folders come out sorted by path.
    record.filter = {QFileInfo(b), QFileInfo(a)};

    DiaOrvFinderConfig dialog(nullptr);
    dialog.setup(record);
    EXPECT_EQ(dialog.editFilter->toPlainText(), a + "\n" + b);

    QString askedTitle;
    // Answers "/" only if the dialog passes a title; the title is kept to be checked after the
    // click.
    orv::DialogProviders::setFolderChooser([&](QWidget *, const QString &title, const QString &) {
        askedTitle = title;
        return askedTitle.isEmpty() ? QString() : QStringLiteral("/");
    });
    dialog.buttonAddFilter->click();
    EXPECT_EQ(askedTitle, QStringLiteral("Select a Directory"));
    EXPECT_EQ(dialog.editFilter->toPlainText(), a + "\n" + b) << "the root folder counts as none";

    orv::DialogProviders::setFolderChooser(
        [&](QWidget *, const QString &, const QString &) { return chosen; });
    // The typed line has not been through OK yet, so "add" has to start from the text in the
    // field, not from the stored filter. The chosen folder is then sorted in between: a, b,
    // chosen, typed.
    dialog.editFilter->setPlainText(dialog.editFilter->toPlainText() + "\n" + typed);
    dialog.buttonAddFilter->click();
    EXPECT_EQ(dialog.editFilter->toPlainText(), a + "\n" + b + "\n" + chosen + "\n" + typed);

    dialog.buttonOk->click();
    const WinFinderConfig out = dialog.config();
    // The folders a, b, chosen and typed; the root folder refused earlier is not among them.
    EXPECT_EQ(out.filter.size(), 4u);
    EXPECT_EQ(out.filter.count(QFileInfo(typed)), 1u);
    // The stored form stays one line of folders separated by ";".
    EXPECT_EQ(out.filter_as_string().split(';').size(), 4);
    EXPECT_FALSE(out.filter_as_string().contains('\n'));

    // Starts from the four folders just stored, so an empty result shows that clearing works and
    // that OK does not bring the old folders back.
    DiaOrvFinderConfig cleared(nullptr);
    cleared.setup(out);
    cleared.buttonClearFilter->click();
    cleared.buttonOk->click();
    EXPECT_TRUE(cleared.config().filter.empty());
}

namespace {

// A cache folder with one file of each cache name form, a foreign file and a subfolder.
struct CacheContents
{
    QString folder;
    QStringList cacheFiles;
    QStringList foreign;

    static CacheContents make()
    {
        CacheContents c;
        // Switched on before the folder is asked for and the files are written. Each block calls
        // make() anew, because the block before may have deleted the files.
        orv::XCache::enable_cache(true);
        c.folder = orv::XCache::get_dir().absolutePath();
        const QString hex(32, QLatin1Char('A'));
        // The two name forms are 32 hex digits with an extension, and a "tool-" prefix followed by
        // two such groups joined by a hyphen.
        c.cacheFiles =
            QStringList {c.folder + "/" + hex + ".png",
                         c.folder + "/tool-" + hex + "-" + QString(32, QLatin1Char('B')) + ".txt"};
        QDir(c.folder).mkpath(QStringLiteral("sub"));
        // The file in "sub" bears a valid cache name, so its survival shows that deleting does not
        // go down into subfolders.
        c.foreign = QStringList {c.folder + "/notes.txt", c.folder + "/sub/" + hex + ".png"};
        for (const QString &path : c.cacheFiles + c.foreign) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
        }
        return c;
    }

    void expectOnlyForeignLeft() const
    {
        for (const QString &path : cacheFiles)
            EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        for (const QString &path : foreign)
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
};

} // namespace

TEST_F(ConfigDialogTest, CacheClearAndSwitchOffDeleteOnlyTheCachesOwnFiles)
{
    {
        SCOPED_TRACE("clear");
        const CacheContents cache = CacheContents::make();
        DiaOrvFinderConfig dialog(nullptr);
        dialog.setup(WinFinderConfig());
        // Clearing acts on the click itself, without OK, and leaves the cache switched on.
        dialog.buttonClearCache->click();
        cache.expectOnlyForeignLeft();
        EXPECT_TRUE(orv::XCache::is_cache_enabled());
    }
    {
        SCOPED_TRACE("switch off, answered No");
        const CacheContents cache = CacheContents::make();
        DiaOrvFinderConfig dialog(nullptr);
        dialog.setup(WinFinderConfig());
        dialog.checkCache->setChecked(false);
        // The box opens inside click(), which returns only after it is answered, so the answer has
        // to be queued beforehand.
        orv::XBox::queueAnswer(orv::XBoxAnswer::no());
        dialog.buttonOk->click();
        EXPECT_EQ(orv::XBox::queuedAnswers(), 0) << "the switch asks first";
        // No cancels the whole step: the cache stays on and its files stay too, though the box was
        // unticked when OK was clicked.
        EXPECT_TRUE(orv::XCache::is_cache_enabled());
        for (const QString &path : cache.cacheFiles + cache.foreign)
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    {
        SCOPED_TRACE("switch off, answered Yes");
        const CacheContents cache = CacheContents::make();
        DiaOrvFinderConfig dialog(nullptr);
        dialog.setup(WinFinderConfig());
        dialog.checkCache->setChecked(false);
        orv::XBox::queueAnswer(orv::XBoxAnswer::yes());
        dialog.buttonOk->click();
        EXPECT_FALSE(orv::XCache::is_cache_enabled());
        cache.expectOnlyForeignLeft();
        EXPECT_TRUE(QFileInfo(cache.folder + "/sub").isDir());
    }
}

TEST_F(ConfigDialogTest, CacheSizeThatIsNoNumberKeepsTheSize)
{
    orv::XCache::enable_cache(true);
    orv::XCache::set_cache_size_mb(123);
    // A number with a letter behind it, a negative one and an empty field: each leaves 123 in
    // place, and none switches the cache off.
    for (const char *text : {"12x", "-5", ""}) {
        SCOPED_TRACE(text);
        DiaOrvFinderConfig dialog(nullptr);
        dialog.setup(WinFinderConfig());
        dialog.editCacheSize->setText(QString::fromLatin1(text));
        dialog.buttonOk->click();
        EXPECT_EQ(orv::XCache::cache_size_mb(), 123u);
        EXPECT_TRUE(orv::XCache::is_cache_enabled());
    }
    // The counterpart to the loop: without it, a dialog that ignored the field altogether would
    // pass.
    DiaOrvFinderConfig dialog(nullptr);
    dialog.setup(WinFinderConfig());
    dialog.editCacheSize->setText(QStringLiteral("456"));
    dialog.buttonOk->click();
    EXPECT_EQ(orv::XCache::cache_size_mb(), 456u);
}

TEST_F(ConfigDialogTest, AClickOnARowLabelTogglesItsBox)
{
    WinFinderConfig record;
    // Set explicitly, so that one toggle must end in true whatever the default is.
    record.flagStatusBar = false;
    DiaOrvFinderConfig dialog(nullptr);
    dialog.setup(record);
    dialog.show();
    orv::XLabel *label = nullptr;
    // The label is looked up by its text, passed through the same translation as the dialog's, so
    // the search does not depend on the language in use.
    for (orv::XLabel *l : dialog.findChildren<orv::XLabel *>()) {
        if (l->text() == orv::xt(QStringLiteral("Status Bar")))
            label = l;
    }
    ASSERT_TRUE(label);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(dialog.config().flagStatusBar) << "the copy hears the toggle at once";
    dialog.buttonOk->click();
    // Asked again because OK must not toggle the flag a second time or put the old value back.
    EXPECT_TRUE(dialog.config().flagStatusBar);
}
