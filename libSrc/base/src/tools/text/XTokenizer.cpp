/*
 * Splits a text into tokens that are QStringRef views, so nothing is copied and the text must
 * outlive the tokens. buildToken fills the list; after that a cursor walks it, and even const
 * methods such as nextToken and putBack move that cursor. The is_... tests classify a token,
 * either one counted from the cursor or one passed in. XDelimiter, in the second half, holds
 * delimiter sets and decides whether a stretch of text or raw memory stands as a whole word.
 */
#include <orv/XTokenizer.h>

#include <orv/Logger.h>
#include <orv/NumberFormat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace orv {

namespace {

// One shared object stands for every missing token. Nothing may be assigned through the reference,
// since later misses would return the changed value.
QStringRef &emptyToken()
{
    static QStringRef empty;
    return empty;
}

const QStringRef &emptyTokenConst()
{
    static const QStringRef empty;
    return empty;
}

const QChar quoteChar = QLatin1Char('"');

} // namespace

XTokenizer::XTokenizer(const QString &text, const QString &delimiters, bool returnDelimiters,
                       bool quotes)
{
    buildToken(text, delimiters, returnDelimiters, quotes);
}

// Returns the number of tokens. With the delimiters "=;", returnDelimiters and quotes set, the
// text a="b c"; gives four tokens: a, =, "b c" with its quotes, and the semicolon.
unsigned int XTokenizer::buildToken(const QString &text, const QString &delimiters,
                                    bool returnDelimiters, bool quotes)
{
    tokens.clear();
    const int n = text.size();
    bool open = false;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quotes && c == quoteChar) {
            // A quote takes over the start of a word that is open at that moment.
            start = i;
            const int close = text.indexOf(quoteChar, i + 1);
            if (close < 0)
                break;
            // Both quotes stay in the token; is_String recognises it by them and get_String takes
            // them off.
            tokens.push_back(text.midRef(start, close - start + 1));
            open = false;
            // Continues behind the closing quote, so delimiters inside the quotes do not split the
            // token.
            i = close;
        } else if (delimiters.contains(c)) {
            // Only an open word makes a token, so neighbouring delimiters leave no empty ones
            // between them.
            if (open) {
                tokens.push_back(text.midRef(start, i - start));
                open = false;
            }
            if (returnDelimiters)
                tokens.push_back(text.midRef(i, 1));
        } else if (!open) {
            open = true;
            start = i;
        }
    }
    if (open)
        tokens.push_back(text.midRef(start));
    return static_cast<unsigned int>(tokens.size());
}

std::size_t XTokenizer::rest() const
{
    // nextToken can carry the cursor past the end, where the subtraction would wrap; the test
    // turns that into 0.
    return hasMoreToken() ? size() - static_cast<std::size_t>(cursor) : 0;
}

QStringRef &XTokenizer::tokenAt(unsigned int i)
{
    return i < tokens.size() ? tokens[i] : emptyToken();
}

const QStringRef &XTokenizer::tokenAt(unsigned int i) const
{
    return i < tokens.size() ? tokens[i] : emptyTokenConst();
}

// Offset 0 is the token that nextToken would return next; an offset past the end gives the empty
// token.
const QStringRef &XTokenizer::currentToken(unsigned int offset) const
{
    return tokenAt(static_cast<unsigned int>(cursor) + offset);
}

const QStringRef &XTokenizer::lastToken() const
{
    return tokens.empty() ? emptyTokenConst() : tokens.back();
}

// The cursor advances even when no token is left, so one putBack undoes exactly one read. With two
// tokens, three reads leave it at 3, and one putBack brings it to 2, which is still the end.
QStringRef &XTokenizer::nextToken()
{
    return tokenAt(static_cast<unsigned int>(cursor++));
}

const QStringRef &XTokenizer::nextToken() const
{
    return tokenAt(static_cast<unsigned int>(cursor++));
}

void XTokenizer::putBack() const
{
    if (cursor > 0)
        --cursor;
}

// The token is consumed even if it is no number. A missing token is empty and so is logged and
// read as 0 too; test with is_Number first where a real 0 must be told from a failure.
int XTokenizer::nextInt() const
{
    const QStringRef &token = nextToken();
    bool ok = false;
    const int v = token.toInt(&ok, 10);
    if (!ok) {
        Logger::logFormatted<ERROR>("XTokenizer::nextInt, token '$' is not a number", token);
        return 0;
    }
    return v;
}

double XTokenizer::nextDouble() const
{
    const QStringRef &token = nextToken();
    bool ok = false;
    const double v = token.toDouble(&ok);
    if (!ok) {
        Logger::logFormatted<ERROR>("XTokenizer::nextDouble, token '$' is not a 'real' number",
                                    token);
        return 0.0;
    }
    return v;
}

bool XTokenizer::is_Next_Token(const QString &s) const
{
    return currentToken(0) == s;
}

bool XTokenizer::is_Number(unsigned int offset) const
{
    return is_Number(currentToken(offset));
}

bool XTokenizer::is_RealNumber(unsigned int offset) const
{
    return is_RealNumber(currentToken(offset));
}

bool XTokenizer::is_String(unsigned int offset) const
{
    return is_String(currentToken(offset));
}

bool XTokenizer::is_Operator(unsigned int offset, const QString &chars) const
{
    return is_One_of_these_Chars(currentToken(offset), chars);
}

bool XTokenizer::is_Bracket_open(unsigned int offset, const QString &chars) const
{
    return is_One_of_these_Chars(currentToken(offset), chars);
}

bool XTokenizer::is_Bracket_close(unsigned int offset, const QString &chars) const
{
    return is_One_of_these_Chars(currentToken(offset), chars);
}

bool XTokenizer::is_One_of_these_Chars(unsigned int offset, const QString &chars) const
{
    return is_One_of_these_Chars(currentToken(offset), chars);
}

bool XTokenizer::is_WhiteSpace(unsigned int i) const
{
    return is_WhiteSpace(tokenAt(i));
}

// True only for whole numbers in the int range: "3000000000" fails here but passes is_RealNumber.
bool XTokenizer::is_Number(const QStringRef &ref)
{
    bool ok = false;
    ref.toInt(&ok, 10);
    return ok;
}

// Whole numbers pass as well, so ask is_Number first to tell the two kinds apart, as kindOf does.
bool XTokenizer::is_RealNumber(const QStringRef &ref)
{
    bool ok = false;
    ref.toDouble(&ok);
    return ok;
}

bool XTokenizer::is_String(const QStringRef &ref)
{
    return !ref.isEmpty() && ref.at(0) == quoteChar && ref.at(ref.size() - 1) == quoteChar;
}

bool XTokenizer::is_Operator(const QStringRef &ref, const QString &chars)
{
    return is_One_of_these_Chars(ref, chars);
}

bool XTokenizer::is_Bracket_open(const QStringRef &ref, const QString &chars)
{
    return is_One_of_these_Chars(ref, chars);
}

bool XTokenizer::is_Bracket_close(const QStringRef &ref, const QString &chars)
{
    return is_One_of_these_Chars(ref, chars);
}

// The token must be exactly one character long: "==" fails even if chars contains '='.
bool XTokenizer::is_One_of_these_Chars(const QStringRef &ref, const QString &chars)
{
    return ref.size() == 1 && chars.contains(ref.at(0));
}

// Only blanks and tabs count, so a line break token is not white space here. An empty token is,
// because the loop finds nothing against it.
bool XTokenizer::is_WhiteSpace(const QStringRef &ref)
{
    for (const QChar c : ref) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    }
    return true;
}

QStringRef XTokenizer::get_String(const QStringRef &ref)
{
    if (!is_String(ref))
        return ref;
    // A token that is a lone quote passes is_String with size 1; max keeps the length from
    // becoming negative, and the result is empty.
    return ref.mid(1, std::max(0, ref.size() - 2));
}

// Drops line breaks too, which is_WhiteSpace does not count as white space.
QString XTokenizer::removeWhitespace(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')
            && c != QLatin1Char('\r'))
            out += c;
    }
    return out;
}

// Removing tokens shifts the others, so the cursor goes back to the start. References obtained
// earlier from tokenAt or nextToken must not be used afterwards.
void XTokenizer::remove_White_Space_Token()
{
    cursor = 0;
    tokens.erase(std::remove_if(tokens.begin(), tokens.end(),
                                [](const QStringRef &t) { return is_WhiteSpace(t); }),
                 tokens.end());
}

// Adds to the set without clearing it, and equal tokens merge. The entries are real copies, so
// they may outlive the tokenized text.
void XTokenizer::fill(std::set<QString> &out) const
{
    for (const QStringRef &t : tokens)
        out.insert(t.toString());
}

namespace {

const char *kindOf(const QStringRef &t)
{
    if (XTokenizer::is_String(t))
        return "STRING";
    if (XTokenizer::is_Number(t))
        return "NUMBER";
    if (XTokenizer::is_RealNumber(t))
        return "REAL NUMBER";
    if (XTokenizer::is_One_of_these_Chars(t, QStringLiteral("{([")))
        return "BRACKET OPEN";
    if (XTokenizer::is_One_of_these_Chars(t, QStringLiteral("})]")))
        return "BRACKET CLOSE";
    if (XTokenizer::is_One_of_these_Chars(t, QStringLiteral("+-*/^~")))
        return "OPERATOR";
    return "OTHER";
}

} // namespace

void XTokenizer::show(unsigned int indent, bool withKind) const
{
    Logger::logFormatted<DEBUG>(indent, "Token:$", tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (withKind)
            Logger::logFormatted<DEBUG>(4, "[$] = '$' -  $",
                                        formatFillZero(2, static_cast<long long>(i)), tokens[i],
                                        kindOf(tokens[i]));
        else
            Logger::logFormatted<DEBUG>(4, "[$] = '$'", i, tokens[i]);
    }
}

// ---- XDelimiter ----------------------------------------------------------------------------

namespace {

// The pointers lead to string literals, which live as long as the program, so copies of the vector
// stay valid.
std::vector<const char *> chineseMarks()
{
    // U+3002 U+FF01 U+FF0E U+FF0C U+FF1F U+FF1A U+2026 U+FF08 U+FF09 U+9AD8 U+201D U+300A U+300B
    // U+201C U+3000, in UTF-8.
    return {"\xe3\x80\x82", "\xef\xbc\x81", "\xef\xbc\x8e", "\xef\xbc\x8c", "\xef\xbc\x9f",
            "\xef\xbc\x9a", "\xe2\x80\xa6", "\xef\xbc\x88", "\xef\xbc\x89", "\xe9\xab\x98",
            "\xe2\x80\x9d", "\xe3\x80\x8a", "\xe3\x80\x8b", "\xe2\x80\x9c", "\xe3\x80\x80"};
}

QString chineseText()
{
    QString s;
    for (const char *mark : chineseMarks())
        s += QString::fromUtf8(mark);
    return s;
}

} // namespace

// These objects are filled during program start. Static objects in other source files must not
// rely on them in their own initialisation, because the order between files is not fixed.
const std::vector<const char *> XDelimiter::arDelimChinese = chineseMarks();
const QString XDelimiter::sDelimAscii = QString::fromLatin1(XDelimiter::pDelimASCII);
const QString XDelimiter::sDelimAscii_Sentence =
    QString::fromLatin1(XDelimiter::pDelimASCII_Sentence);
const QString XDelimiter::sDelimChinese = chineseText();
const QString XDelimiter::sDelimAll = QString::fromLatin1(XDelimiter::pDelimASCII) + chineseText();
const QString XDelimiter::sDelimAll_Sentence =
    QString::fromLatin1(XDelimiter::pDelimASCII_Sentence) + chineseText();

// Both first and last are inclusive, and neither may be a delimiter itself; characters between
// them are not looked at. In "a cat" with a space as delimiter, 2 and 4 give true.
bool XDelimiter::isWord(const QString &text, int first, int last, const QString &delimiters)
{
    const int n = text.size();
    if (first < 0 || first >= n || last < 0 || last >= n || delimiters.isEmpty())
        return false;
    if (delimiters.contains(text.at(first)) || delimiters.contains(text.at(last)))
        return false;
    // At either end of the text a delimiter is put in place of the missing neighbour, so the
    // text's edges count as word borders.
    const QChar left = first == 0 ? delimiters.at(0) : text.at(first - 1);
    const QChar right = last == n - 1 ? delimiters.at(0) : text.at(last + 1);
    return delimiters.contains(left) && delimiters.contains(right);
}

// Looks only at the two bytes around the word, not at the word itself. The word must point into
// the given memory.
bool XDelimiter::isWord(const char *memory, std::size_t memorySize, const char *word,
                        std::size_t wordLength, const char *delimiters)
{
    if (!memory) {
        Logger::logFormatted<ERROR>("XDelimiter::isWord, pMem == nullptr");
        return false;
    }
    if (!word) {
        Logger::logFormatted<ERROR>("XDelimiter::isWord, pWord == nullptr");
        return false;
    }
    if (!delimiters) {
        Logger::logFormatted<ERROR>("XDelimiter::isWord, pDelim == nullptr");
        return false;
    }
    // Compared as addresses, so a word outside the memory never forms a pointer past it.
    const auto memStart = reinterpret_cast<std::uintptr_t>(memory);
    const auto wordStart = reinterpret_cast<std::uintptr_t>(word);
    // The length is compared with what remains behind the word, so no sum can overflow: with 8
    // bytes and a word at offset 5, length 3 fits and 4 is refused.
    if (wordStart < memStart || wordStart - memStart > memorySize
        || wordLength > memorySize - (wordStart - memStart)) {
        Logger::logFormatted<ERROR>("XDelimiter::isWord, range !");
        return false;
    }
    const std::size_t offset = wordStart - memStart;
    // The edges of the memory act as a space, so a word there is accepted only if the delimiters
    // contain one.
    const char left = offset == 0 ? ' ' : memory[offset - 1];
    const char right = offset + wordLength == memorySize ? ' ' : memory[offset + wordLength];
    // The count leaves out the terminator, so a zero byte beside the word is not a delimiter.
    const std::size_t count = std::strlen(delimiters);
    return std::memchr(delimiters, left, count) && std::memchr(delimiters, right, count);
}

} // namespace orv
