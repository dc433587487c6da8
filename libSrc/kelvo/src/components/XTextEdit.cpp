/*
 * A text editor read as a list of lines. getLines takes them from the document, getLineFeedLines
 * joins them, and both append methods and the Return listener work on that joined text.
 */
#include <orv/XTextEdit.h>

#include <orv/FileTools.h>
#include <orv/XOrvKeyEvent.h>

#include <QTextBlock>
#include <QTextDocument>

namespace orv {

XTextEdit::XTextEdit(const QString &text, const QString &toolTip)
    : QTextEdit(text)
    , XEventPropagation<XTextEdit>(this)
{
    moveCursor(QTextCursor::End);
    // A list of lines holds no tabs: Tab moves on to the next field, as in every other field.
    setTabChangesFocus(true);
    if (!toolTip.isEmpty())
        setToolTip(toolTip);
    // Not consumed: the editor then inserts the line break itself.
    listenerKeyPress += [this](const XOrvKeyEvent &key) {
        // This runs before the editor inserts the break, so the text passed on does not contain it
        // yet.
        if (key.isKeyReturn())
            listenerReturn.fire(getLineFeedLines());
    };
    textWidget = this;
}

XTextEdit::~XTextEdit() = default;

std::vector<QString> XTextEdit::getLines() const
{
    std::vector<QString> lines;
    // A QTextDocument has at least one block, so an empty editor gives one empty line and not an
    // empty list.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text());
    return lines;
}

QString XTextEdit::getLineFeedLines() const
{
    QString joined;
    bool first = true;
    for (const QString &line : getLines()) {
        // The flag, not a test for empty text, decides on the separator, so an empty first line
        // keeps its line feed.
        if (!first)
            joined += QLatin1Char('\n');
        joined += line;
        first = false;
    }
    return joined;
}

void XTextEdit::appendChar(QChar c)
{
    // Rebuilds the whole document from plain text, which drops character formats and the undo
    // history.
    setText(getLineFeedLines() + c);
}

void XTextEdit::appendString(const QString &s)
{
    setText(getLineFeedLines() + s);
}

bool XTextEdit::set_HTML_FromFile(const QString &file)
{
    const QString html = readAsciiFile(file);
    // An empty result leaves the present text as it is.
    if (html.isEmpty())
        return false;
    setHtml(html);
    return true;
}

bool XTextEdit::updateInGuiThread()
{
    setText(get_string());
    return true;
}

bool XTextEdit::event(QEvent *event)
{
    if (propagateEvent(event))
        return true;
    return QTextEdit::event(event);
}

} // namespace orv
