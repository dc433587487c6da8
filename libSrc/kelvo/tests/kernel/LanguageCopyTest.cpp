/*
 * Checks where the translation table comes from: the user's copy beside the configuration file if
 * it parses, otherwise the shipped table, which is then written out as the new copy. The fixture
 * gives each case its own folder and sets the static language state, lang_ini(true) loads the
 * table, and xt() shows which source won. The destructor resets the table and the language for the
 * next case.
 */
#include "KernelFixture.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/KelvoTesting.h>
#include <orv/OrvaneEngine.h>
#include <orv/FileTools.h>
#include <orv/XNode.h>
#include <orv/XTools.h>

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

using orv::KelvoTesting;
using orv::OrvaneEngine;
using orv::XTools;
using orvtest::TestDir;

namespace {

// Holds "&" and "<" in key and translation, because these must be decoded for the lookup of "A & B
// < C" and escaped again when the copy is written.
const QByteArray shipped = "<GUI><Message><en>A &amp; B &lt; C</en><de>shipped &amp; &lt;</de>"
                           "</Message></GUI>\n";

// A kernel whose configuration lives in a folder of its own, where the user's copy goes.
struct LanguageRun
{
    LanguageRun()
    {
        orv::set_application_name("langtest");
        root.reset(KelvoTesting::getCreateNodeConfig(dir.file("langtest-config.xml"), QString()));
        run.kernel.setNodeApp(root->query(QStringLiteral("langtest")));
        XTools::set_lang_path(dir.createFile("shipped/lang.xml", shipped));
        XTools::lang = QStringLiteral("de");
    }
    ~LanguageRun()
    {
        // Members are destroyed in reverse order, so root goes before the kernel; the kernel has
        // to let go of its node first.
        run.kernel.setNodeApp(nullptr);
        // The table is static and would outlive the case, so it is deleted and set to null for the
        // next one to load its own.
        delete XTools::nGUI;
        XTools::nGUI = nullptr;
        XTools::lang = QStringLiteral("en");
    }
    QString copy() const { return dir.file("lang.xml"); }

    TestDir dir;
    orvtest::KernelRun run {"langtest"};
    std::unique_ptr<OrvaneEngine> root;
};

QStringList backupsOf(const QString &file)
{
    const QFileInfo fi(file);
    return fi.absoluteDir().entryList({fi.fileName() + QStringLiteral(".bak-*")}, QDir::Files);
}

} // namespace

TEST(LanguageCopy, FirstStartWritesTheTableAsTheUsersCopyAndItReadsBack)
{
    LanguageRun r;
    ASSERT_NE(XTools::lang_ini(true), nullptr);
    EXPECT_EQ(orv::xt("A & B < C"), QString("shipped & <"));
    const orvtest::XmlElement written = orvtest::readXml(TestDir::readAll(r.copy()));
    ASSERT_EQ(written.name, "GUI") << "the copy is well-formed XML";
    ASSERT_EQ(written.children.size(), 1u);
    EXPECT_EQ(written.children[0].children.size(), 2u);

    // The next start reads the copy, "&" and "<" intact.
    delete XTools::nGUI;
    XTools::nGUI = nullptr;
    // With the shipped path cleared, the translation can only come from the copy.
    XTools::set_lang_path(QString());
    ASSERT_NE(XTools::lang_ini(true), nullptr);
    EXPECT_EQ(QFileInfo(XTools::nGUI->getFile()).absoluteFilePath(), r.copy());
    EXPECT_EQ(orv::xt("A & B < C"), QString("shipped & <"));
}

TEST(LanguageCopy, AUsersCopyThatParsesIsPreferred)
{
    LanguageRun r;
    r.dir.createFile("lang.xml",
                     "<GUI><Message><en>A &amp; B &lt; C</en><de>mine</de></Message>"
                     "</GUI>");
    ASSERT_NE(XTools::lang_ini(true), nullptr);
    // "mine" differs from the shipped text, so the result tells which file was read.
    EXPECT_EQ(orv::xt("A & B < C"), QString("mine"));
    EXPECT_TRUE(backupsOf(r.copy()).isEmpty());
}

TEST(LanguageCopy, ABrokenOrEmptyCopyIsMovedAsideBeforeTheTableReplacesIt)
{
    // Covers XML cut off in the middle and a file of zero bytes. Each round has a new folder, so
    // exactly one backup is expected.
    for (const QByteArray &damaged : {QByteArray("<GUI><Message><en>edited"), QByteArray()}) {
        SCOPED_TRACE(damaged.toStdString());
        LanguageRun r;
        r.dir.createFile("lang.xml", damaged);
        testing::internal::CaptureStdout();
        ASSERT_NE(XTools::lang_ini(true), nullptr);
        testing::internal::GetCapturedStdout();
        const QStringList backups = backupsOf(r.copy());
        ASSERT_EQ(backups.size(), 1);
        EXPECT_EQ(TestDir::readAll(r.dir.file(backups.front())), damaged) << "the user's bytes";
        EXPECT_EQ(orvtest::readXml(TestDir::readAll(r.copy())).name, "GUI");
    }
}
