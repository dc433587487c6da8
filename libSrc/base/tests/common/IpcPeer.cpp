// A second process for the tests of cross-process behaviour. It acts on its command line,
// reports on standard output (one line per step) and, where it holds something, keeps it until
// a line arrives on standard input.
//
//   guard-hold KEY    claims the key; prints "claimed" or "refused"; waits; releases
//   guard-crash KEY   claims the key, prints "claimed" and ends without releasing it
//   shm-read KEY      attaches the segment, prints "attached", then reads it whole until it
//                     holds only 'Z'; prints "reads:N torn:T" and ends with 0 when no read
//                     mixed two writes
//   save-loop FOLDER  rewrites FOLDER/a.xml and FOLDER/b.bin, several MB each, until it is
//                     killed; prints "saving" once both files exist
//   save-hold FOLDER  starts writing FOLDER/c.txt, prints "saving" and waits in the middle
//   save-once FOLDER  saves the three files once; ends with 0 when every save succeeded

#include <orv/FileReader.h>
#include <orv/XByteArray.h>
#include <orv/XMem.h>
#include <orv/XNode.h>
#include <orv/XRunGuard.h>
#include <orv/XSharedMemory.h>
#include <orv/XTree.h>
#include <orv/XTypeSupporter.h>

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void waitForParent()
{
    char line[256];
    if (!std::fgets(line, sizeof line, stdin))
        return;
}

int guard(const QString &key, bool crash)
{
    orv::XRunGuard guard(key);
    const bool claimed = guard.run_instance_of_program();
    say(claimed ? "claimed" : "refused");
    if (crash)
        std::_Exit(3); // no destructor runs: the claim stays behind as after a crash
    waitForParent();
    return 0;
}

// Every write of the other side fills the segment with one letter, so a read that holds two
// letters saw half of one write.
int readShared(const QString &key)
{
    orv::XSharedMemory shared(key);
    if (!shared.attach(QSharedMemory::ReadOnly)) {
        say("not attached");
        return 2;
    }
    say("attached");
    orv::XMem copy;
    long reads = 0;
    long torn = 0;
    for (;;) {
        if (!shared.readMem(copy) || copy.length() == 0) {
            say("read failed");
            return 2;
        }
        ++reads;
        const char *p = copy.mem();
        const char first = p[0];
        for (unsigned long long i = 1; i < copy.length(); ++i) {
            if (p[i] != first) {
                ++torn;
                break;
            }
        }
        if (first == 'Z' && p[copy.length() - 1] == 'Z')
            break;
    }
    std::printf("reads:%ld torn:%ld\n", reads, torn);
    std::fflush(stdout);
    return torn == 0 ? 0 : 1;
}

// One round of both saves, with content that tells the rounds apart.
bool saveBoth(const QString &folder, int round)
{
    orv::XNode doc;
    doc.setType(QStringLiteral("doc"));
    doc.setText(QString(4 << 20, QChar('a' + round % 26)));
    orv::XTree tree;
    tree.set<int>(QStringLiteral("round"), round);
    tree.set_XByteArray(QStringLiteral("data"), orv::XByteArray(QByteArray(4 << 20, char(round))));
    const bool xml = doc.saveNodeToXml(folder + QStringLiteral("/a.xml"), QString());
    const bool bin =
        tree.saveAsFile(folder + QStringLiteral("/b.bin"), orv::XTypeSupporter::basicTypes());
    return xml && bin;
}

// The streaming writer, which puts the file in place when it is closed.
bool writeText(const QString &folder, bool hold)
{
    orv::FileWriter writer;
    if (!writer.open(folder + QStringLiteral("/c.txt")))
        return false;
    writer.writeString(QStringLiteral("whole"));
    if (hold) {
        say("saving");
        waitForParent();
    }
    writer.close();
    return !writer.hasFailed();
}

int saveLoop(const QString &folder)
{
    if (!saveBoth(folder, 0))
        return 2;
    say("saving");
    for (int round = 1;; ++round)
        saveBoth(folder, round);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s COMMAND KEY ...\n", argv[0]);
        return 2;
    }
    const std::string command = argv[1];
    const QString key = QString::fromUtf8(argv[2]);
    if (command == "guard-hold")
        return guard(key, false);
    if (command == "guard-crash")
        return guard(key, true);
    if (command == "shm-read")
        return readShared(key);
    if (command == "save-loop")
        return saveLoop(key);
    if (command == "save-hold")
        return writeText(key, true) ? 0 : 2;
    if (command == "save-once")
        return saveBoth(key, 0) && writeText(key, false) ? 0 : 2;
    std::fprintf(stderr, "unknown command %s\n", argv[1]);
    return 2;
}
