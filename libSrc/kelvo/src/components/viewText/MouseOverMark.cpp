/*
 * Holds one mark each for the character, word, line, sentence and paragraph under the mouse, every
 * one with its own category and colour.
 */
#include <orv/MouseOverMark.h>

#include <orv/KernelGUI.h>

#include <QColor>

namespace orv::viewText {

namespace {

find::XRam mark(int category, const QColor &dark, const QColor &light)
{
    find::XRam m(-1, -1, category);
    // The style is asked once, when the mark is made: a later switch between dark and light leaves
    // the colour as it was.
    m.color = (KernelGUI::isOrvStyleDark() ? dark : light).rgba();
    return m;
}

} // namespace

MouseOverMark::MouseOverMark()
    : markChar(mark(20, QColor(100, 0, 0), QColor(QStringLiteral("#f1a072"))))
    , markWord(mark(30, QColor(Qt::green).darker(200), QColor(QStringLiteral("#83f172"))))
    , markLine(mark(40, QColor(Qt::cyan), QColor(Qt::cyan)))
    , markSentence(mark(45, QColor(Qt::green), QColor(QStringLiteral("#C1FCB9"))))
    , markParagraph(mark(50, QColor(100, 100, 100), QColor(200, 200, 200)))
{ }

QString MouseOverMark::toString() const
{
    // The trailing space lets further text follow directly.
    return QStringLiteral("CHAR:") + markChar.asShortForm() + QStringLiteral(", WORD:")
        + markWord.asShortForm() + QStringLiteral(", LINE:") + markLine.asShortForm()
        + QStringLiteral(", SENT:") + markSentence.asShortForm() + QStringLiteral(", PARA:")
        + markParagraph.asShortForm() + QLatin1Char(' ');
}

} // namespace orv::viewText
