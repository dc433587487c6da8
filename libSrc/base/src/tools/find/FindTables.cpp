/*
 * Builds the search's character tables once, on the first get(), from the sets in XDelimiter; a
 * later change to those sets is not seen. The constructor fills the byte tables first, then the
 * bitmaps indexed by UTF-16 unit. boundaryCategory both fills the boundary bitmap and answers for
 * code points beyond it.
 */
#include "FindTables.h"

#include <orv/XTokenizer.h>

#include <QString>

namespace orv {

const FindTables &FindTables::get()
{
    static const FindTables tables;
    return tables;
}

FindTables::FindTables()
{
    std::memset(wrapByte, 0, sizeof wrapByte);
    std::memset(cjkLead, 0, sizeof cjkLead);
    // A byte is a wrap character when strchr finds it in the delimiter text, so NUL counts too.
    for (const char *p = XDelimiter::pDelimASCII; *p; ++p)
        wrapByte[static_cast<unsigned char>(*p)] = true;
    wrapByte[0] = true;
    for (const char *mark : XDelimiter::arDelimChinese) {
        // Each row of cjk holds exactly three bytes, which isCjkMark compares whole, so null
        // entries, marks of another length and those past the 32nd are left out.
        if (!mark || std::strlen(mark) != 3 || cjkCount >= 32)
            continue;
        std::memcpy(cjk[cjkCount], mark, 3);
        cjkLead[static_cast<unsigned char>(mark[0])] = true;
        ++cjkCount;
    }
    const QString &words = XDelimiter::sDelimAll;
    for (QChar c : words)
        wordDelim.set(c.unicode());
    firstWordDelimiter = words.isEmpty() ? QChar(' ') : words.at(0);
    // Starting from the delimiters keeps each of them a boundary: the loop below only adds, so
    // even a '_' in that set would stay.
    wordBoundary = wordDelim;
    wordBoundary.set('$');
    for (uint c = 0; c < 0x10000; ++c)
        if (boundaryCategory(c))
            wordBoundary.set(c);
    for (QChar c : XDelimiter::sDelimAll_Sentence)
        sentenceMark.set(c.unicode());
}

bool FindTables::boundaryCategory(uint codePoint)
{
    // Letters, marks, digits and '_' make words, as for grep -w and rg -w.
    if (codePoint == '_')
        return false;
    switch (QChar::category(codePoint)) {
    case QChar::Other_Control:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    // Superscript two (U+00B2) lands here and bounds a word; a decimal digit takes the default.
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

} // namespace orv
