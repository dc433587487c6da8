#pragma once

#include <orv/base_export.h>

#include <QString>

#include <queue>
#include <stack>
#include <vector>

namespace orv {

// One piece of a text cut at quote characters: its text and whether it stood between quotes.
struct ORV_BASE_EXPORT TokenString
{
    QString text;
    bool quoted = false;
};

// Splits a text at delimiter characters into non-empty tokens and hands them out through a cursor.
// The cursor moves also in const readers, so a tokenizer belongs to one thread.
class ORV_BASE_EXPORT Tokenizer
{
public:
    Tokenizer() = default;
    Tokenizer(const QString &text, const QString &delimiters, bool keepDelimiters);
    Tokenizer(const Tokenizer &) = default;
    Tokenizer(Tokenizer &&) noexcept = default;
    Tokenizer &operator=(const Tokenizer &) = default;
    Tokenizer &operator=(Tokenizer &&) noexcept = default;
    ~Tokenizer() = default;

    // Appends the tokens of text to those already held and sets the cursor back to the first.
    void scan(const QString &text, const QString &delimiters, bool keepDelimiters);

    unsigned int size() const { return static_cast<unsigned int>(tokens.size()); }
    bool hasMoreToken() const { return cursor < tokens.size(); }
    bool isLastToken() const { return cursor == tokens.size(); }
    unsigned int remain() const { return size() - cursor; }
    void reset() { cursor = 0; }
    void printSpace(unsigned int) { }

    QString nextToken() const;
    QString peekNextToken() const;
    bool isPeekNextToken(const QString &s);
    QString tokenAt(unsigned int i) const;
    QString operator[](unsigned int i) const;

    std::queue<QString> getQueue() const;
    std::stack<QString> getStack() const;

    int nextInt(int defaultValue);
    unsigned int nextUInt(unsigned int defaultValue);
    long long nextLong(long long defaultValue);
    unsigned long long nextULong(unsigned long long defaultValue);
    float nextFloat(float defaultValue);
    bool isNextToken_a_Number() const;

    int intAt(unsigned int i, int defaultValue);
    unsigned int uintAt(unsigned int i, unsigned int defaultValue);
    long long LONG_at(unsigned int i, long long defaultValue);
    unsigned long long ULONG_at(unsigned int i, unsigned long long defaultValue);

    // Cuts text at the one-character quote into quoted and trimmed unquoted pieces.
    static std::vector<TokenString> get_token_strings(const QString &text, const QString &quote);

    void show(unsigned int indent);

private:
    // The token at the cursor, moving the cursor on; null when none is left.
    const QString *takeNext();
    const QString *existingAt(unsigned int i) const;

    mutable unsigned int cursor = 0;
    std::vector<QString> tokens;
};

} // namespace orv
