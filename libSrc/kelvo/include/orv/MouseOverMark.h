#pragma once

#include <orv/XRamLayer.h>
#include <orv/kelvo_export.h>

#include <QString>

namespace orv::viewText {

// What lies under the mouse in the text view: character, word, line, sentence and paragraph as
// byte ranges; a mark not found keeps start and end at -1.
struct ORV_KELVO_EXPORT MouseOverMark
{
    MouseOverMark();
    MouseOverMark(const MouseOverMark &) = default;
    MouseOverMark(MouseOverMark &&) = default;
    MouseOverMark &operator=(const MouseOverMark &) = default;
    MouseOverMark &operator=(MouseOverMark &&) = default;

    QString toString() const;

    find::XRam markChar;
    find::XRam markWord;
    find::XRam markLine;
    find::XRam markSentence;
    find::XRam markParagraph;
};

} // namespace orv::viewText
