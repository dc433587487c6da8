/*
 * Free text helpers: Base64 and numeric character entities, padding, shortening and quoting,
 * folder and drive parts of paths, reading a file as text, and substring search in raw memory. The
 * helpers keep no state between calls. Most edge cases yield an empty, shortened or unchanged
 * value instead of an exception, with a log message in several of them. The memory search is
 * layered: memSearch checks its arguments and reports bad ones, findBytes does the silent work,
 * and memSearchWord repeats findBytes until XDelimiter::isWord accepts a hit.
 */
#include <orv/StringTools.h>

#include <orv/Logger.h>
#include <orv/XLineGenerator.h>
#include <orv/XTokenizer.h>
#include <orv/XWorker.h>

#include "TextBytes_p.h"

#include <QByteArray>
#include <QFile>

#include <cstring>

namespace orv {

namespace {

// Upper limit for the padding width in createSpace and fillUpTo; it also keeps their casts to int
// in range.
constexpr unsigned int maxSpace = 1000000;
// Paths beyond this length take no part in finding the folder.
constexpr int maxDirPathScan = 2047;

bool isBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
        || c == '/';
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The first place of search in memory, or null; no checks, no messages.
const char *findBytes(const char *memory, std::size_t memorySize, const char *search,
                      std::size_t searchLength, bool ignoreCase)
{
    // This test comes before the subtraction below, which would otherwise wrap around for a search
    // longer than the memory.
    if (searchLength == 0 || memorySize < searchLength)
        return nullptr;
    // The last offset at which the whole search still fits: 10 bytes of memory and a search of 3
    // give 7.
    const std::size_t lastStart = memorySize - searchLength;
    if (!ignoreCase) {
        const char *p = memory;
        const char *const last = memory + lastStart;
        while (p <= last) {
            // memchr looks only at starts up to last, so the memcmp that follows cannot read
            // beyond the memory.
            p = static_cast<const char *>(std::memchr(p, search[0], (last - p) + 1));
            if (!p)
                return nullptr;
            if (std::memcmp(p + 1, search + 1, searchLength - 1) == 0)
                return p;
            ++p;
        }
        return nullptr;
    }
    const auto *mem = reinterpret_cast<const unsigned char *>(memory);
    const auto *s = reinterpret_cast<const unsigned char *>(search);
    const unsigned char first = ascii::lower(s[0]);
    for (std::size_t i = 0; i <= lastStart; ++i) {
        if (ascii::lower(mem[i]) != first)
            continue;
        // The first byte has already matched, so the comparison starts at the second one.
        std::size_t k = 1;
        while (k < searchLength && ascii::lower(mem[i + k]) == ascii::lower(s[k]))
            ++k;
        if (k == searchLength)
            return memory + i;
    }
    return nullptr;
}

} // namespace

// Encodes the UTF-8 bytes of the text, not its UTF-16 units: U+00E4 becomes the bytes C3 A4 and
// then "w6Q=".
QString base64_encode(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// The characters '-' and '_' of the URL variant are dropped too, not translated. The decoded bytes
// are read as UTF-8, so data that is not UTF-8 does not survive the conversion to QString.
QString base64_decode(const QString &text)
{
    // Everything outside the alphabet, padding included, is skipped: decoding never fails.
    const QByteArray in = text.toLatin1();
    QByteArray clean;
    clean.reserve(in.size());
    for (const char c : in) {
        if (isBase64Char(c))
            clean.append(c);
    }
    return QString::fromUtf8(QByteArray::fromBase64(clean));
}

QString encode_char(QChar c)
{
    return QStringLiteral("&#") + QString::number(c.unicode()) + QLatin1Char(';');
}

// Works on UTF-16 units, so a character beyond U+FFFF gives two entities: U+1F600 becomes
// "&#55357;&#56832;", which decode_entities joins again. An '&' is left alone unless chars
// contains it; include it if the text may already hold entities and must decode to the same text.
QString encode_entities(const QString &text, const QString &chars)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() > 128 || chars.contains(c))
            out += encode_char(c);
        else
            out += c;
    }
    return out;
}

// Understands decimal entities only; names such as "&amp;" and hexadecimal forms are copied as
// they are. "&#65;" gives "A", and "&#70000;" gives the unit 4464, since 70000 - 65536 = 4464.
QString decode_entities(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    int i = 0;
    while (i < n) {
        if (text.at(i) == QLatin1Char('&') && i + 2 < n && text.at(i + 1) == QLatin1Char('#')) {
            int k = i + 2;
            unsigned int code = 0;
            while (k < n && text.at(k) >= QLatin1Char('0') && text.at(k) <= QLatin1Char('9')) {
                // Only the low 16 bits of the code count, so the sum may stay in 16 bits.
                code = (code * 10 + (text.at(k).unicode() - '0')) & 0xFFFFu;
                ++k;
            }
            // Needs at least one digit and the closing semicolon. Otherwise only the '&' is copied
            // and the scan goes on with the next character, so nothing of the text is lost.
            if (k > i + 2 && k < n && text.at(k) == QLatin1Char(';')) {
                out += QChar(static_cast<ushort>(code));
                i = k + 1;
                continue;
            }
        }
        out += text.at(i);
        ++i;
    }
    return out;
}

// Writes one byte per UTF-16 unit and keeps its low 8 bits, so only characters up to U+00FF keep
// their value. The size includes the terminator: "hello" with size 4 is stored as "hel" plus the
// zero byte. A null buffer or a size below 1 leaves everything untouched.
char *qStringTo_char_buffer(const QString &text, char *buffer, int size)
{
    if (!buffer || size < 1)
        return buffer;
    const int n = std::min(text.size(), size - 1);
    for (int i = 0; i < n; ++i)
        buffer[i] = static_cast<char>(text.at(i).unicode() & 0xFF);
    buffer[n] = '\0';
    return buffer;
}

QString createSpace(unsigned int count)
{
    if (count > maxSpace) {
        Logger::logFormatted<ERROR>("createSpace, countSpaces >maxSpace !, $ > $, cut to:$", count,
                                    maxSpace, maxSpace);
        count = maxSpace;
    }
    return QString(static_cast<int>(count), QLatin1Char(' '));
}

// Pads on the right and never shortens: a text that already has the width comes back unchanged.
QString fillUpTo(const QString &text, unsigned int width)
{
    if (width > maxSpace) {
        Logger::logFormatted<ERROR>("fillUpTo, len to big, cut to:$", maxSpace);
        width = maxSpace;
    }
    if (static_cast<unsigned int>(text.size()) >= width)
        return text;
    return text + QString(static_cast<int>(width) - text.size(), QLatin1Char(' '));
}

// Keeps head characters from the front and tail from the end: "abcdefghij" with 3 and 2 becomes
// "abc...ij". The dots are not counted, so a text just over the limit can grow.
QString elidedString(const QString &text, unsigned int head, unsigned int tail)
{
    if (text.isEmpty())
        return QString();
    // Added in 64 bits, so large head and tail values cannot wrap. Past this test both are smaller
    // than the text size, which makes the int casts below exact.
    const unsigned long long len = static_cast<unsigned long long>(text.size());
    if (len <= static_cast<unsigned long long>(head) + tail)
        return text;
    QString out = text.left(static_cast<int>(head)) + QLatin1String("...");
    if (tail > 0)
        out += text.right(static_cast<int>(tail));
    return out;
}

QString elidedLine(const QString &text, unsigned int head, unsigned int tail)
{
    return XLineGenerator::elidedLine(text, head, tail);
}

// Each side is tested separately, so a quote missing on one side only is added there. An empty
// text becomes two quotes.
QString ensureStringIsQuoted(const QString &text)
{
    QString out = text;
    if (!out.startsWith(QLatin1Char('"')))
        out.prepend(QLatin1Char('"'));
    // A lone quote both begins and ends the text.
    if (!text.endsWith(QLatin1Char('"')))
        out.append(QLatin1Char('"'));
    return out;
}

// Removes a single trailing ',' or '|' along with the white space around it: " a, b , " becomes
// "a, b", while "a,," keeps one comma.
QString format_toString_arguments(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QString out = text.trimmed();
    if (out.endsWith(QLatin1Char(',')) || out.endsWith(QLatin1Char('|')))
        out.chop(1);
    return out.trimmed();
}

// Changes the text in place, ASCII letters only. A length of 0 means the text ends at its zero
// byte, so such a text must be terminated; with another length exactly that many bytes are
// handled, and zero bytes among them do not end the loop.
void toUpperCase(char *text, std::size_t length)
{
    if (!text)
        return;
    for (std::size_t i = 0; length == 0 ? text[i] != '\0' : i < length; ++i) {
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 32);
    }
}

// Cuts at the last separator and leaves the separator out: "C:\a\b.txt" gives "C:\a". A text
// without a separator, such as "name.txt", comes back whole.
QString getDirPath(const QString &path)
{
    if (path.size() < 2)
        return QString();
    const int scanEnd = std::min(path.size(), maxDirPathScan);
    for (int i = scanEnd - 1; i >= 1; --i) {
        if (isSeparator(path.at(i)))
            return path.left(i);
    }
    return path;
}

// Treats the last part of base as a file name unless base ends with a separator: "/a/b" and "c"
// give "/a/c".
QString getAbsPath(const QString &base, const QString &relative)
{
    // The separator doubles when base already ends with one, as it always did.
    const QString folder = (!base.isEmpty() && isSeparator(base.back())) ? base : getDirPath(base);
    return folder + QLatin1Char('/') + relative;
}

// Counts from zero, so "C:/x" gives 2; a path without a colon in second place gives -1.
int drive_num_from_path(const QFileInfo &file)
{
    const QString path = file.absoluteFilePath();
    if (path.size() < 2 || path.at(1) != QLatin1Char(':'))
        return -1;
    return path.at(0).toUpper().unicode() - 'A';
}

bool is_drive(const QFileInfo &file)
{
    const QString path = file.absoluteFilePath();
    // The root folder is this platform's only drive root.
    if (path == QLatin1String("/"))
        return true;
    // What remains is a letter with a colon and at most one separator, as in "C:", "C:/" or "C:\".
    if (path.size() < 2 || path.size() > 3)
        return false;
    const QChar letter = path.at(0).toUpper();
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z') || path.at(1) != QLatin1Char(':'))
        return false;
    return path.size() == 2 || isSeparator(path.at(2));
}

// Text mode turns "\r\n" into "\n", so the result can be shorter than the file. An unreadable file
// and an empty one both give an empty string; only the log message tells them apart.
QString string_from_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::logFormatted<ERROR>("string_from_file, cannot read from '$'", path);
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QString string_from_file(const QFileInfo &file)
{
    return string_from_file(file.absoluteFilePath());
}

// Compares whole arguments without regard to case, beginning with argv[0], and skips null entries.
bool checkArgsHelp(int argc, char **argv)
{
    if (argc < 1 || !argv)
        return false;
    for (int i = 0; i < argc; ++i) {
        if (argv[i] && QString::fromUtf8(argv[i]).toUpper() == QLatin1String("--HELP"))
            return true;
    }
    return false;
}

bool isMainThread()
{
    return Logger::isMainThread(getCurrentThreadID());
}

QString getOSVersion()
{
    return QString();
}

// Returns a pointer into the caller's memory, so it is valid only as long as that memory. Sizes
// are checked before pointers; a null pointer with fitting sizes gives null without a message.
char *memSearch(const char *memory, std::size_t memorySize, const char *search,
                std::size_t searchLength, bool ignoreCase)
{
    if (searchLength == 0) {
        Logger::logFormatted<ERROR>("orv::memSearch, lenSearch == 0");
        return nullptr;
    }
    if (memorySize == 0) {
        Logger::logFormatted<ERROR>("orv::memSearch, memSize == 0");
        return nullptr;
    }
    if (memorySize < searchLength) {
        Logger::logFormatted<WARNING>("orv::memSearch, memSize < lenSearch");
        return nullptr;
    }
    if (!memory || !search)
        return nullptr;
    return const_cast<char *>(findBytes(memory, memorySize, search, searchLength, ignoreCase));
}

// The length passed on counts UTF-8 bytes, not characters, so non-ASCII text is found only in
// memory that holds UTF-8.
char *memSearch(const char *memory, std::size_t memorySize, const QString &search, bool ignoreCase)
{
    const QByteArray bytes = search.toUtf8();
    return memSearch(memory, memorySize, bytes.constData(), static_cast<std::size_t>(bytes.size()),
                     ignoreCase);
}

// Returns the first hit with delimiters on both sides. In "cats cat" the search for "cat" hits at
// 0 and is refused because of the 's', then hits at 5 and is accepted, provided the delimiters
// contain a space.
char *memSearchWord(const char *memory, std::size_t memorySize, const QString &search,
                    bool ignoreCase)
{
    const QByteArray bytes = (ignoreCase ? search.toLower() : search).toUtf8();
    const std::size_t len = static_cast<std::size_t>(bytes.size());
    const char *p = memSearch(memory, memorySize, bytes.constData(), len, ignoreCase);
    while (p && !XDelimiter::isWord(memory, memorySize, p, len, XDelimiter::pDelimASCII)) {
        // The next try begins one byte after the refused hit, so overlapping places are not
        // missed. A hit lies inside the memory, so from is at most memorySize.
        const std::size_t from = static_cast<std::size_t>(p - memory) + 1;
        // The rest may be too short for another place: that ends the search without a message.
        p = findBytes(p + 1, memorySize - from, bytes.constData(), len, ignoreCase);
    }
    return const_cast<char *>(p);
}

} // namespace orv
