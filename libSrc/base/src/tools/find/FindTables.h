#pragma once

// Lookup tables of the search engine, built once from the framework's delimiter sets: the bytes at
// which long lines are wrapped, the CJK marks, and the word delimiters, word boundaries and
// sentence marks as bitmaps over the Basic Multilingual Plane.

#include <QChar>

#include <bitset>
#include <cstring>

namespace orv {

struct FindTables
{
    static const FindTables &get();

    bool isCjkMark(const unsigned char *p) const
    {
        if (!cjkLead[p[0]])
            return false;
        for (int i = 0; i < cjkCount; ++i)
            if (std::memcmp(p, cjk[i], 3) == 0)
                return true;
        return false;
    }
    // The framework's word delimiters: a whole word neither begins nor ends with one.
    bool isWordDelimiter(ushort c) const { return wordDelim[c]; }
    // What may stand beside a whole word: the framework's delimiters, '$', control characters,
    // separators, punctuation other than '_', symbols and numbers that are no digits.
    bool isWordBoundary(uint codePoint) const
    {
        return codePoint < 0x10000 ? wordBoundary[codePoint] : boundaryCategory(codePoint);
    }
    static bool boundaryCategory(uint codePoint);
    bool isSentenceMark(ushort c) const { return sentenceMark[c]; }

    bool wrapByte[256];
    bool cjkLead[256];
    unsigned char cjk[32][3];
    int cjkCount = 0;
    std::bitset<65536> wordDelim;
    std::bitset<65536> wordBoundary;
    std::bitset<65536> sentenceMark;
    // First character of the word delimiter set: what the whole-word test assumes beyond the text.
    QChar firstWordDelimiter;

private:
    FindTables();
};

} // namespace orv
