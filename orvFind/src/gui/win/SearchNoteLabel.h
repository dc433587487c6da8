#pragma once

#include <orv/XPathLabel.h>

#include <QSize>
#include <QString>

class QEvent;

namespace orvFinder {

// The search page's note: one line that may name a path of any length before what it says of it
// ("'<path>': File name too long"). It asks for no more room than the other widgets of its row
// leave at their own sizes (a widget that only takes the room left over leaves it), so that a
// long note never squeezes the buttons beside it or widens the window; when the line is wider
// than that, only the path loses its middle, so that the reason stays in sight. text() keeps the
// whole line.
class SearchNoteLabel : public orv::XPathLabel
{
    Q_OBJECT

public:
    SearchNoteLabel();
    ~SearchNoteLabel() override;

    // text, of which path is the part that may be shortened (empty, or not in text: the whole
    // text is shortened in its middle).
    void setNote(const QString &text, const QString &path);

    QSize sizeHint() const override;
    QString shownText() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Where the path stands in the text; -1 when it has none.
    int pathAt() const;
    // The row's width less what its other shown widgets and the spaces between them ask for.
    int roomLeft() const;

    QString path;
    // The width the layout was last told, so that a new one is told once.
    mutable int hintWidth = -1;
};

} // namespace orvFinder
