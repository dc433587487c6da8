#pragma once

#include <QStringList>
#include <QStringView>

namespace orvtest {

// Every token of a tokenizer as text, in order; works for tokens held as QString or QStringRef.
template<typename Tokens>
QStringList tokenTexts(Tokens &tok)
{
    QStringList out;
    for (unsigned int i = 0; i < tok.size(); ++i)
        out << QStringView(tok.tokenAt(i)).toString();
    return out;
}

} // namespace orvtest
