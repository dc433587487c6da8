#pragma once

#include <orv/base_export.h>

#include <QString>
#include <QStringRef>

#include <cstddef>
#include <set>
#include <vector>

namespace orv {

// Cuts a text into tokens that refer into the caller's text: words between delimiters, optionally
// each delimiter alone, optionally double-quoted strings whole. The caller keeps the text alive
// and unchanged while the tokens are used.
class ORV_BASE_EXPORT XTokenizer
{
public:
    XTokenizer() = default;
    XTokenizer(const QString &text, const QString &delimiters, bool returnDelimiters, bool quotes);

    unsigned int buildToken(const QString &text, const QString &delimiters, bool returnDelimiters,
                            bool quotes);

    std::size_t size() const { return tokens.size(); }
    std::size_t rest() const;
    bool hasMoreToken() const { return cursor >= 0 && static_cast<std::size_t>(cursor) < size(); }
    explicit operator bool() const { return hasMoreToken(); }
    void reset() const { cursor = 0; }
    void seekHome() const { cursor = 0; }

    // Past the last token these give a shared empty token.
    QStringRef &tokenAt(unsigned int i);
    const QStringRef &tokenAt(unsigned int i) const;
    QStringRef &operator[](unsigned int i) { return tokenAt(i); }
    const QStringRef &operator[](unsigned int i) const { return tokenAt(i); }
    const QStringRef &currentToken(unsigned int offset) const;
    const QStringRef &firstToken() const { return tokenAt(0); }
    const QStringRef &lastToken() const;
    QStringRef &nextToken();
    const QStringRef &nextToken() const;
    void putBack() const;
    QString stringAt(unsigned int i) const { return tokenAt(i).toString(); }

    std::vector<QStringRef>::iterator begin() { return tokens.begin(); }
    std::vector<QStringRef>::iterator end() { return tokens.end(); }
    std::vector<QStringRef> &get_token_direct() { return tokens; }

    int nextInt() const;
    double nextDouble() const;
    bool is_Next_Token(const QString &s) const;

    bool is_Number(unsigned int offset) const;
    bool is_RealNumber(unsigned int offset) const;
    bool is_String(unsigned int offset) const;
    bool is_Operator(unsigned int offset, const QString &chars) const;
    bool is_Bracket_open(unsigned int offset, const QString &chars) const;
    bool is_Bracket_close(unsigned int offset, const QString &chars) const;
    bool is_One_of_these_Chars(unsigned int offset, const QString &chars) const;
    // Counted from the first token, not from the cursor.
    bool is_WhiteSpace(unsigned int i) const;

    static bool is_Number(const QStringRef &ref);
    static bool is_RealNumber(const QStringRef &ref);
    static bool is_String(const QStringRef &ref);
    static bool is_Operator(const QStringRef &ref, const QString &chars);
    static bool is_Bracket_open(const QStringRef &ref, const QString &chars);
    static bool is_Bracket_close(const QStringRef &ref, const QString &chars);
    static bool is_One_of_these_Chars(const QStringRef &ref, const QString &chars);
    static bool is_WhiteSpace(const QStringRef &ref);
    static QStringRef get_String(const QStringRef &ref);
    static QString removeWhitespace(const QString &text);

    void remove_White_Space_Token();
    void fill(std::set<QString> &out) const;
    void show(unsigned int indent, bool withKind) const;

private:
    std::vector<QStringRef> tokens;

public:
    // Index of the next token; callers may move it themselves, also past the end.
    mutable int cursor = 0;
};

// The framework's word delimiters and the whole-word test.
class ORV_BASE_EXPORT XDelimiter
{
public:
    XDelimiter() = delete;

    // Blank, tab and 31 ASCII punctuation marks (the slash twice).
    static constexpr const char *pDelimASCII = " \t{,;:./}()[]@\\+-*/%^#!?<>|&~=\"'`";
    static constexpr const char *pDelimASCII_Sentence = ".!?";
    static const std::vector<const char *> arDelimChinese;
    static const QString sDelimAscii;
    static const QString sDelimAscii_Sentence;
    static const QString sDelimChinese;
    static const QString sDelimAll;
    static const QString sDelimAll_Sentence;

    // Whether characters first to last (inclusive) of text form a whole word.
    static bool isWord(const QString &text, int first, int last, const QString &delimiters);
    // Whether the wordLength bytes at word, inside memory, form a whole word; the edges of the
    // memory count as blanks.
    static bool isWord(const char *memory, std::size_t memorySize, const char *word,
                       std::size_t wordLength, const char *delimiters);
};

} // namespace orv
