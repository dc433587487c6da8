// The file manager through D-Bus, on a private bus of this test's own: no real file manager or
// browser is ever asked. main() starts the bus before the application object exists.
#include "NoDesktopOpener.h"
#include "QtPrinters.h"
#include "TestDir.h"

#include <orv/Platform.h>
#include <orv/XBox.h>
#include <orv/XStartNotices.h>
#include <orv/XTools.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Set once by main. While it is false, tests that need the fake skip themselves, and the others
// run against a bus address that cannot be reached.
bool privateBus = false;

// Name and path under which the fake is registered and later removed.
const QString service = QStringLiteral("org.freedesktop.FileManager1");
const QString objectPath = QStringLiteral("/org/freedesktop/FileManager1");

// Keeps going for the full time even when nothing happens, which suits checks that no further
// event arrives.
void processFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Events until done says so, at most 10 s: the bus answers in its own time.
bool processUntil(const std::function<bool()> &done)
{
    // The condition is called again and again, and once more after the loop, so it must be
    // repeatable. The last call makes the result reflect the final state, also after a timeout.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace

// Plays the desktop's file manager on the bus: it records each request and can refuse it. The
// class info sets the interface name under which QtDBus exports the slots; without it a name
// derived from the class would be used and callers would miss them. QDBusContext supplies
// sendErrorReply, which works only during a call from the bus.
class FakeFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // When set, a request is still recorded but answered with an error.
    bool refuse = false;
    QStringList items;
    QStringList folders;

public slots:
    // Parameter types are part of the contract: they form the D-Bus signature that callers
    // address, so the unused string has to stay.
    void ShowItems(const QStringList &uris, const QString &)
    {
        items << uris;
        if (refuse)
            sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
    }
    void ShowFolders(const QStringList &uris, const QString &)
    {
        folders << uris;
        if (refuse)
            sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
    }
};

// Stands in for the desktop's URL handling of local files.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Looked up by the string "open" in SetUp, so renaming it would compile and yet break the
    // handler.
    void open(const QUrl &url) { urls << url; }
};

// Gives each test a directory with one file, a fake that is not yet registered, and a recorder in
// place of the desktop's opener.
class FileManager : public testing::Test
{
protected:
    void SetUp() override
    {
        // From here on QDesktopServices passes file URLs to opened instead of starting a program.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        // The leading dash and the space test that the name travels as an encoded URL and not as a
        // bare argument.
        file = dir.createFile(QStringLiteral("sub/-n item.txt"), "x");
    }
    // The URL handler and the bus registrations are process-wide and refer to members of this
    // fixture, so they must go before the members are destroyed.
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(objectPath);
        bus.unregisterService(service);
    }
    void registerFake()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The object comes first, so whoever sees the service name appear can already reach it.
        // ASSERT_TRUE needs a void function and returns from this helper only.
        ASSERT_TRUE(bus.registerObject(objectPath, &fake, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(service));
    }

    orvtest::TestDir dir;
    QString file;
    FakeFileManager fake;
    OpenedUrls opened;
};

TEST_F(FileManager, AFileIsShownSelectedAndAFolderOpened)
{
    if (!privateBus)
        GTEST_SKIP() << "dbus-daemon is not installed";
    registerFake();
    EXPECT_TRUE(orv::XTools::showFolderInFileManager(file));
    EXPECT_TRUE(orv::XTools::showFolderInFileManager(dir.path()));
    // Waits for the sum of both lists, since the two requests are recorded separately.
    processUntil([&] { return fake.items.size() + fake.folders.size() >= 2; });
    processFor(50); // a folder opened besides would come now
    EXPECT_EQ(fake.items, QStringList {QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)})
        << "a URL: the leading '-' of the name can never read as an option";
    EXPECT_EQ(fake.folders,
              QStringList {QUrl::fromLocalFile(dir.path()).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(opened.urls.isEmpty()) << "one window: no folder opened besides";
}

TEST_F(FileManager, ARefusedRequestOpensTheFolderOnce)
{
    if (!privateBus)
        GTEST_SKIP() << "dbus-daemon is not installed";
    registerFake();
    fake.refuse = true;
    EXPECT_TRUE(orv::XTools::showFolderInFileManager(file));
    // The refusal comes back as a reply, so the fallback happens while events are processed. It
    // opens the folder around the file, not the file.
    processUntil([&] { return !opened.urls.isEmpty(); });
    processFor(50); // a second folder would come now
    EXPECT_EQ(fake.items.size(), 1);
    EXPECT_EQ(opened.urls, QList<QUrl> {QUrl::fromLocalFile(QFileInfo(file).absolutePath())});
}

TEST_F(FileManager, ARefusalWhereNoFolderCanOpenIsSaid)
{
    if (!privateBus)
        GTEST_SKIP() << "dbus-daemon is not installed";
    registerFake();
    fake.refuse = true;
    // Takes away the recorder set up by SetUp, so the fallback meets a desktop without an opener.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const orvtest::NoDesktopOpener none;
    // Clear first, then queue: the other way round the answer would be lost.
    orv::XBox::clearAnswers();
    orv::XStartNotices::reset();
    orv::XBox::queueAnswer(orv::XBoxAnswer::ok());
    // True only says that the request was sent. The later refusal can no longer change this
    // result, so the box is how the user learns of it.
    EXPECT_TRUE(orv::XTools::showFolderInFileManager(file)) << "the request is on its way";
    processUntil([] { return !orv::XBox::scriptedBoxes().empty(); });
    ASSERT_EQ(orv::XBox::scriptedBoxes().size(), 1);
    const QString box = orv::XBox::scriptedBoxes().front();
    const QString folder = QFileInfo(file).absolutePath();
    EXPECT_TRUE(box.contains("A file manager for " + folder
                             + "\n    the file manager refused it, and no program to open it"))
        << box.toStdString();
    orv::XBox::clearAnswers();
}

TEST_F(FileManager, WithoutAFileManagerTheFolderOpens)
{
    // No fake is registered here, so the folder opens within the call and no events need
    // processing.
    EXPECT_TRUE(orv::XTools::showFolderInFileManager(file));
    EXPECT_EQ(opened.urls, QList<QUrl> {QUrl::fromLocalFile(QFileInfo(file).absolutePath())});
    // A missing path fails without opening anything, so the count stays at 1.
    EXPECT_FALSE(orv::XTools::showFolderInFileManager(dir.file(QStringLiteral("missing"))));
    EXPECT_EQ(opened.urls.size(), 1);
}

// File names are bytes: the URL handed to the desktop names the very file, also where the name
// is no UTF-8, and reads back to those bytes as xdg-open and file managers read it.
TEST_F(FileManager, NamesReachTheDesktopAsTheirBytes)
{
    if (!orv::isCarryingRawFileNames())
        GTEST_SKIP() << "names are not UTF-8 on this system";
    if (privateBus)
        registerFake();
    // Left unescaped, '#' would start a fragment and '%' an escape, cutting or changing the path.
    const QList<QByteArray> names {"plain.txt", "gr\xc3\xbc\303\237e # 100%.txt",
                                   "inv\xed\xb3\xbf\xff\xfe.txt", "-lead \x80\xc3.txt"};
    for (const QByteArray &name : names) {
        // Traced in hex, since some of these names cannot be printed as text.
        SCOPED_TRACE(name.toHex().toStdString());
        const QString path = dir.createFile(QFile::decodeName(name), "x");
        const QByteArray bytes = QFile::encodeName(QFileInfo(path).absoluteFilePath());
        // Makes sure the name survived decoding and file creation before the URL is judged by it.
        ASSERT_TRUE(bytes.endsWith(name));
        opened.urls.clear();
        EXPECT_TRUE(orv::XTools::open_file_with_default_program(path));
        ASSERT_EQ(opened.urls.size(), 1);
        const QUrl url = opened.urls.first();
        EXPECT_EQ(url.scheme(), QStringLiteral("file"));
        // Compared as bytes: the fully encoded path is plain ASCII, and undoing the escapes into a
        // QByteArray avoids a text decoding that could replace invalid bytes.
        EXPECT_EQ(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()), bytes)
            << url.toEncoded().toStdString();
        EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()))));
        // Without the bus only the default-program half can be checked.
        if (!privateBus)
            continue;
        fake.items.clear();
        EXPECT_TRUE(orv::XTools::showFolderInFileManager(path));
        processUntil([&] { return !fake.items.isEmpty(); });
        ASSERT_EQ(fake.items.size(), 1);
        EXPECT_EQ(QByteArray::fromPercentEncoding(
                      QUrl(fake.items.first()).path(QUrl::FullyEncoded).toLatin1()),
                  bytes);
    }
}

// Sets up the environment, runs the tests and takes the bus down again. The bus address must be in
// place before QtDBus first connects, as the session connection is then kept for the process.
int main(int argc, char **argv)
{
    // Lets the tests run without a display, while a platform chosen by the caller is kept.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A bus with no services to start, so nothing on this machine can answer in the fake's place.
    QTemporaryDir tmp;
    QFile config(tmp.filePath(QStringLiteral("bus.conf")));
    if (config.open(QIODevice::WriteOnly)) {
        config.write(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
            "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
            "busconfig.dtd\">\n<busconfig><type>session</type><listen>unix:dir="
            + QFile::encodeName(tmp.path())
            + "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
              "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
              "<allow own=\"*\"/></policy></busconfig>\n");
        config.close();
    }
    QProcess daemon;
    // With --nofork the daemon stays the child that kill() reaches at the end, and
    // --print-address=1 sends its address to standard output, where it is read below.
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address=1")});
    if (daemon.waitForStarted(5000) && daemon.waitForReadyRead(5000)) {
        const QByteArray address = daemon.readLine().trimmed();
        privateBus = !address.isEmpty();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    } else {
        // An address that leads nowhere keeps the tests away from the user's own session bus when
        // the daemon did not start.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    }
    int result = 0;
    {
        // The inner block destroys the application while the daemon still runs, so the bus does
        // not vanish beneath it.
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    daemon.kill();
    // Waits for the process to end before the locals are destroyed, among them the temporary
    // directory that the bus listens in.
    daemon.waitForFinished(5000);
    return result;
}

#include "FileManagerTest.moc"
