/*
 * Builds lines of pseudo-random text and logs lists of them in shortened form. genLine takes a
 * character range from the parameters, splits the text at random word lengths and closes it with a
 * sentence mark; genLines repeats that. The random numbers come from the inherited
 * MersenneTwister, so a line depends on the generator's state and on the draws made before it. The
 * delimiter and ending tables are shared statics that genLine reaches by enum value.
 */
#include <orv/XLineGenerator.h>

#include <orv/Logger.h>
#include <orv/XStringStream.h>

namespace orv {

// The tables refer to the texts above them; both are set in this order when the library loads.
const QString XLineGenerator::sWordDelimiterSpaceOnly = QStringLiteral(" ");
const QString XLineGenerator::sWordDelimiterASCII = QStringLiteral(" \t{,;:./}()[]\\+-*/#!?<>|&~=");
const QString XLineGenerator::sWordDelimiterChin = QStringLiteral("\uFF0E\u3002\u2026");
const QString XLineGenerator::sWordDelimiterExt = XLineGenerator::sWordDelimiterASCII
    + QStringLiteral("\uFF0E\u3002\uFF1A\u2026\u2026\u3002\uFF01\uFF1F");
const QString XLineGenerator::sLineEndingASCII = QStringLiteral(".!?");
// U+2026 stands here twice and genLine draws by position, so it closes two of four lines on
// average; in the extended set it holds two of seven places.
const QString XLineGenerator::sLineEndingChin = QStringLiteral("\uFF0E\u3002\u2026\u2026");
const QString XLineGenerator::sLineEndingExt =
    XLineGenerator::sLineEndingASCII + XLineGenerator::sLineEndingChin;
// The enum value is the index, so the order must match WORD_DELIMITER. A QStringRef only points at
// its string, which therefore has to outlive the table.
const std::vector<QStringRef> XLineGenerator::arWordDelims = {
    QStringRef(&XLineGenerator::sWordDelimiterSpaceOnly),
    QStringRef(&XLineGenerator::sWordDelimiterASCII),
    QStringRef(&XLineGenerator::sWordDelimiterChin),
    QStringRef(&XLineGenerator::sWordDelimiterExt)};
const std::vector<QStringRef> XLineGenerator::arSentenceEnding = {
    QStringRef(&XLineGenerator::sLineEndingASCII), QStringRef(&XLineGenerator::sLineEndingChin),
    QStringRef(&XLineGenerator::sLineEndingExt)};

namespace {

const char *langName(XLineGenerator::LANG lang)
{
    switch (lang) {
    case XLineGenerator::ASCII:
        return "ASCII";
    case XLineGenerator::CHINESE_SMALL:
        return "CHINESE_SMALL";
    case XLineGenerator::CHINESE_FULL:
        return "CHINESE_FULL";
    case XLineGenerator::GREEK:
        return "GREEK";
    }
    return "ASCII";
}

// Indices padded with zeros to the digits of the count, in groups of three: 0.007 of 1500.
QString indexText(size_t index, size_t count)
{
    const int width = QString::number(quint64(count)).size();
    const QString digits = QString::number(quint64(index)).rightJustified(width, QLatin1Char('0'));
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // Counts from the right, so 1234567 gets dots before positions 1 and 4: 1.234.567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

} // namespace

QString XLineGenerator::Params::toString() const
{
    return xprintF("lineLen:$, wordLen:$, uppercase:$, sequence:$, lang:$, ", lineLen, wordLen,
                   uppercase, sequence, langName(lang));
}

XLineGenerator::XLineGenerator(bool seedNow)
    : MersenneTwister(false)
{
    if (seedNow)
        iniRandom();
}

XLineGenerator::~XLineGenerator() = default;

void XLineGenerator::iniRandom()
{
    init();
}

QString XLineGenerator::genLine(const Params &p)
{
    // The ending is written at lineLen - 1, which would lie before the start of an empty line.
    if (p.lineLen == 0)
        return QString();
    ushort lo = 'a';
    ushort hi = 'z';
    switch (p.lang) {
    case ASCII:
        if (p.uppercase) {
            lo = 'A';
            hi = 'Z';
        }
        break;
    case CHINESE_SMALL:
        lo = 0x4F00;
        hi = 0x520F;
        break;
    case CHINESE_FULL:
        lo = 0x4E00;
        hi = 0x9FFF;
        break;
    case GREEK:
        lo = 0x0391;
        hi = 0x03C9;
        break;
    }
    // A minimum of 2 keeps the bound passed to randomBelow at 1 or more; a target then lies
    // between 2 and wordLen.
    const quint32 wordLen = qMax<quint32>(2, p.wordLen);
    const QStringRef delimiters = getWordDelimiter(p.wordDelimiter);
    const QStringRef endings = getSentenceEnding(p.sentenceEnding);
    QString line(int(p.lineLen), QLatin1Char(' '));
    quint32 target = 2 + randomBelow(wordLen - 1);
    quint32 counter = 0;
    ushort next = lo;
    for (quint32 pos = 0; pos + 1 < p.lineLen; ++pos) {
        // The second condition keeps a delimiter from standing right before the sentence mark. The
        // delimiter itself is counted afterwards, so a target of 5 gives five characters in the
        // first word but four in a later one.
        if (counter == target && pos + 2 < p.lineLen) {
            line[int(pos)] = p.sequence
                ? delimiters.at(int(randomBelow(quint32(delimiters.size()))))
                : QLatin1Char(' ');
            target = 2 + randomBelow(wordLen - 1);
            counter = 0;
        } else if (p.sequence) {
            line[int(pos)] = QChar(next);
            // Compares before adding so that hi itself is used; z is followed by a. A delimiter
            // does not advance the sequence, which runs on across words.
            next = next == hi ? lo : ushort(next + 1);
        } else {
            // The + 1 makes hi reachable: for a to z the bound is 26 and the offsets are 0 to 25.
            line[int(pos)] = QChar(ushort(lo + randomBelow(quint32(hi - lo + 1))));
        }
        ++counter;
    }
    line[int(p.lineLen - 1)] = endings.at(int(randomBelow(quint32(endings.size()))));
    return line;
}

std::vector<QString> XLineGenerator::genLines(uint count, const Params &p)
{
    std::vector<QString> lines;
    lines.reserve(count);
    for (uint i = 0; i < count; ++i)
        lines.push_back(genLine(p));
    return lines;
}

QString XLineGenerator::elidedLine(const QString &s, uint head, uint tail)
{
    // Summed in 64 bits so that large arguments cannot wrap round. A text of 20 characters with
    // head 5 and tail 3 becomes 11 characters.
    if (quint64(head) + tail < quint64(s.length()))
        return s.left(int(head)) + QStringLiteral("...") + s.right(int(tail));
    return s;
}

void XLineGenerator::showLines(uint space, const std::vector<QString> &lines, uint first, uint last,
                               uint head, uint tail)
{
    const size_t count = lines.size();
    // Logging the whole list here also keeps count - last from going below zero further down. With
    // 10 lines, first 3 and last 2, the other path logs indices 0 to 2, then 8 and 9.
    if (quint64(first) + last > count) {
        for (size_t i = 0; i < count; ++i)
            Logger::logFormatted<DEBUG>(space, "[$] $   len:$", indexText(i, count),
                                        elidedLine(lines[i], head, tail), lines[i].length());
        return;
    }
    for (size_t i = 0; i < first; ++i)
        Logger::logFormatted<DEBUG>(space, "[$] $", indexText(i, count),
                                    elidedLine(lines[i], head, tail));
    Logger::logFormatted<DEBUG>(space, "... ... ... ... ... ... ... ... ... ... .. .");
    for (size_t i = count - last; i < count; ++i)
        Logger::logFormatted<DEBUG>(space, "[$] $", indexText(i, count),
                                    elidedLine(lines[i], head, tail));
}

void XLineGenerator::showLines(const std::vector<QString> &lines, uint first, uint last, uint head,
                               uint tail)
{
    showLines(0, lines, first, last, head, tail);
}

QStringRef XLineGenerator::getWordDelimiter(WORD_DELIMITER::WordDelim kind)
{
    // A value outside the table, even a negative one that size_t turns into a huge number, falls
    // back to entry 0.
    return arWordDelims.at(size_t(kind) < arWordDelims.size() ? size_t(kind) : 0);
}

QStringRef XLineGenerator::getSentenceEnding(SENTENCE_ENDING::SE kind)
{
    return arSentenceEnding.at(size_t(kind) < arSentenceEnding.size() ? size_t(kind) : 0);
}

} // namespace orv
