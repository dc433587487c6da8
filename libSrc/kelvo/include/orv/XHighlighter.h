#pragma once

#include <orv/kelvo_export.h>

#include <QSyntaxHighlighter>

class QTextDocument;

namespace orv {

// The base of syntax highlighters over a text document; a subclass gives the block rule and
// its switches.
class ORV_KELVO_EXPORT XHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit XHighlighter(QTextDocument *document);
    ~XHighlighter() override;

    virtual bool init();
    // Highlights the whole document again.
    virtual void update();
    virtual void clear();
    virtual void setIgnoreCase(bool on);
    virtual bool isIgnoreCase() const;
    virtual void setWholeWord(bool on);
    virtual bool isWholeWord() const;
    // The pattern the subclass marks.
    virtual void setPattern(const QString &pattern) = 0;
};

} // namespace orv
