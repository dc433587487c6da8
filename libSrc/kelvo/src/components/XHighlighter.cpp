/*
 * A syntax highlighter that recolours its whole document on update(), with fixed answers for its
 * options: the setters change nothing and both getters return true.
 */
#include <orv/XHighlighter.h>

#include <orv/Logger.h>

namespace orv {

XHighlighter::XHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{ }

XHighlighter::~XHighlighter()
{
    Logger::logFormatted<DEBUG>("XHighlighter::~XHighlighter");
}

bool XHighlighter::init()
{
    return true;
}

void XHighlighter::update()
{
    rehighlight();
}

void XHighlighter::clear() { }

void XHighlighter::setIgnoreCase(bool) { }

bool XHighlighter::isIgnoreCase() const
{
    return true;
}

void XHighlighter::setWholeWord(bool) { }

bool XHighlighter::isWholeWord() const
{
    return true;
}

} // namespace orv
