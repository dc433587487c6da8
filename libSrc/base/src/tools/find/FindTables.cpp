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
    for (QChar c : XDelimiter::sDelimAll_Sentence)
        sentenceMark.set(c.unicode());
}

} // namespace orv
