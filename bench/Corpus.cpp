/*
 * Writes the generated texts and the folder of files that the benchmarks search. One generator
 * passes through all texts of a corpus, so each file's content depends on those made before it and
 * the order of the steps is part of the result. The marker words follow the line number within one
 * call, which makes their positions known whatever the random words are.
 */
#include "Corpus.h"

#include <orv/XLineGenerator.h>

#include <QDir>
#include <QFile>

namespace orvbench {

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening a file for writing doesn't create its parent folders, and the corpus nests them up
    // to two deep.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

QByteArray generatedLines(orv::XLineGenerator &gen, bool cjk, int count, const char *lineEnd)
{
    orv::XLineGenerator::Params p;
    p.uppercase = false;
    p.sequence = false;
    if (cjk) {
        p.lang = orv::XLineGenerator::CHINESE_FULL;
        p.wordDelimiter = orv::XLineGenerator::WORD_DELIMITER::CHINESE;
        p.sentenceEnding = orv::XLineGenerator::SENTENCE_ENDING::CHINESE;
    }
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        p.lineLen = 20 + quint32(gen.nextInt(100));
        out += gen.genLine(p).toUtf8();
        // A few recognisable words for the queries of the benchmarks.
        if (i % 17 == 0)
            out += " needle";
        if (i % 1001 == 0)
            out += " haystack_rare";
        out += lineEnd;
    }
    return out;
}

int writeCorpus(const QString &folder, int smallFiles, int largeFileMiB)
{
    orv::XLineGenerator gen;

    int written = 0;
    for (int i = 0; i < smallFiles; ++i) {
        // 10 and 7 share no factor, so the files spread over 70 folders; file 23 goes to d3/e2.
        const QString path =
            QStringLiteral("%1/d%2/e%3/file%4.txt").arg(folder).arg(i % 10).arg(i % 7).arg(i);
        written += writeFile(path, generatedLines(gen, false, 40, "\n")) ? 1 : 0;
    }
    for (int i = 0; i < 3; ++i)
        written += writeFile(QStringLiteral("%1/big/large%2.log").arg(folder).arg(i),
                             generatedLines(gen, false, largeFileMiB * 15000, "\n"))
            ? 1
            : 0;
    written +=
        writeFile(folder + QStringLiteral("/cjk/text.txt"), generatedLines(gen, true, 5000, "\n"))
        ? 1
        : 0;
    written += writeFile(folder + QStringLiteral("/crlf/dos.txt"),
                         generatedLines(gen, false, 5000, "\r\n"))
        ? 1
        : 0;
    QByteArray latin1 = generatedLines(gen, false, 5000, "\n");
    // The step ignores line and word borders, so it may also overwrite a line end or a letter of a
    // marker word.
    for (int i = 0; i < latin1.size(); i += 97)
        latin1[i] = char(0xE4); // a Latin-1 a-umlaut: invalid UTF-8
    written += writeFile(folder + QStringLiteral("/latin1/old.txt"), latin1) ? 1 : 0;
    QByteArray binary(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(gen.genrand_int32());
    written += writeFile(folder + QStringLiteral("/bin/data.bin"), binary) ? 1 : 0;
    // A space as line end leaves the 20,000 pieces without a single newline.
    QByteArray single = generatedLines(gen, false, 20000, " ");
    written += writeFile(folder + QStringLiteral("/long/oneline.txt"), single) ? 1 : 0;
    // With every write successful this is smallFiles + 8: three large files and five special ones.
    return written;
}

} // namespace orvbench
