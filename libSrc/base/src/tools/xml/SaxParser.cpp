// The scanner of the framework's XML dialect. Elements nest by an explicit depth count, never by
// recursion, so any nesting that fits into memory can be read.

#include <orv/SaxParser.h>

#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/XMemFile.h>

#include "XmlEscape.h"

namespace orv {

// nextChar updates the progress, checks the cancel flag and calls the listeners once per this many
// characters, which keeps that cost out of nearly all its calls.
const unsigned long XNode_Parse_Control::BYTES_BETWEEN_TIME_CALLS = 500000;
// Returned when no character is left. The parse loops test ended, not this value, to find the end.
const QChar AbstractSaxHelper::XCHAR = QChar(0xFFFF);

// alive is a shared cell that points back to this object. Calls queued for the GUI thread hold the
// cell instead of the object, so they can find out whether it still exists.
XNode_Parse_Control::XNode_Parse_Control()
    : alive(std::make_shared<XAtomic<XNode_Parse_Control *>>(this))
{ }

// The new object gets a cell of its own, since its address differs; calls already queued for the
// old object still go to the old one. The progress values are copied, not cleared in the source.
XNode_Parse_Control::XNode_Parse_Control(XNode_Parse_Control &&other)
    : atomicCancel(other.atomicCancel)
    , atomicPercent(other.atomicPercent)
    , atomicTimeStart(other.atomicTimeStart)
    , atomicTimeCurrent(other.atomicTimeCurrent)
    , atomicBytesProceed(other.atomicBytesProceed)
    , atomicBytesTotal(other.atomicBytesTotal)
    , nodeResult(other.nodeResult)
    , listener(std::move(other.listener))
    , alive(std::make_shared<XAtomic<XNode_Parse_Control *>>(this))
{ }

// alive is left alone on purpose: this object's address does not change, so calls queued for it
// still find it and will see the new values.
XNode_Parse_Control &XNode_Parse_Control::operator=(XNode_Parse_Control &&other)
{
    if (this != &other) {
        atomicCancel = other.atomicCancel;
        atomicPercent = other.atomicPercent;
        atomicTimeStart = other.atomicTimeStart;
        atomicTimeCurrent = other.atomicTimeCurrent;
        atomicBytesProceed = other.atomicBytesProceed;
        atomicBytesTotal = other.atomicBytesTotal;
        nodeResult = other.nodeResult;
        listener.swapListeners(other.listener);
    }
    return *this;
}

XNode_Parse_Control::~XNode_Parse_Control()
{
    // Queued calls that load the pointer from now on get null and do nothing.
    alive->store(nullptr);
}

void XNode_Parse_Control::reset()
{
    atomicCancel = false;
    atomicPercent = 0;
    atomicTimeStart = 0;
    atomicTimeCurrent = 0;
    nodeResult = nullptr;
}

bool XNode_Parse_Control::isDone() const
{
    return atomicCancel || atomicPercent == 100;
}

// Reaching 100 percent is not enough: the loop in parse can also end through a cancel and still
// set 100, so a result must be there too.
bool XNode_Parse_Control::isOK() const
{
    return atomicPercent == 100 && nodeResult != nullptr;
}

// Runs from atomicTimeStart, which parse leaves to its caller, to the last stamp made by nextChar;
// time spent after that stamp is not included.
unsigned long long XNode_Parse_Control::time_consumption() const
{
    return atomicTimeCurrent.load() - atomicTimeStart.load();
}

QString XNode_Parse_Control::toString() const
{
    const QString bytes = formatBytes(double(atomicBytesProceed.load()));
    const QString time = formatMicrosecond_as_Sec(time_consumption());
    // Tested first, because a cancelled run can stand at 100 percent as well.
    if (atomicCancel)
        return xprintF("XNode parsing Cancelled! Bytes proceed:$, at: $ %, time consumption:$",
                       bytes, atomicPercent.load(), time);
    if (atomicPercent != 100)
        return xprintF("XNode still parsing...  Bytes proceed:$, at $ % ,time consumption:$", bytes,
                       atomicPercent.load(), time);
    return xprintF("XNode parsing DONE! bytes:$, time consumption $ sec", bytes, time);
}

void XNode_Parse_Control::notifyListeners()
{
    if (!listener.isEnabled() || listener.size() == 0)
        return;
    // The copy keeps the cell alive, not the control. The lambda loads the pointer when it runs,
    // so listeners see the state of that moment, not the state at posting.
    std::shared_ptr<XAtomic<XNode_Parse_Control *>> token = alive;
    qt::run_in_Gui_Thread(
        [token]() {
            if (XNode_Parse_Control *control = token->load())
                control->listener.fire(*control);
        },
        0);
}

AbstractSaxHelper::AbstractSaxHelper() = default;
AbstractSaxHelper::~AbstractSaxHelper() = default;

// parseText owns the characters that the raw pointers run over, so it must stay unchanged until
// the next call. noDefinitionEndFrom would still point into the previous text and has to be
// cleared. BOM_check comes last, as it reads through the pointers set here.
void AbstractSaxHelper::setBuffer(const QString &text)
{
    parseText = text;
    parseBuffer = parseText.constData();
    parseLength = static_cast<unsigned long long>(parseText.size());
    parsePos = parseBuffer;
    parseEnd = parseBuffer + parseText.size();
    ended = false;
    noDefinitionEndFrom = nullptr;
    BOM_check();
}

// An empty file counts as a failure, just like an unreadable one, and leaves the previous buffer
// in place.
bool AbstractSaxHelper::readFile(const QString &path)
{
    const QString text = XMemFile::fromFile(path);
    if (text.isEmpty()) {
        Logger::logFormatted<DEBUG>("abstractSax::readFile, problems reading <<<$>>>", path);
        return false;
    }
    setBuffer(text);
    return true;
}

// Finds the UTF-8 mark only where its three bytes arrived as three separate characters. They are
// read past with a throwaway control, since the caller passes none.
void AbstractSaxHelper::BOM_check()
{
    if (remainChars() >= 3 && parsePos == parseBuffer && parsePos[0].unicode() == 0xEF
        && parsePos[1].unicode() == 0xBB && parsePos[2].unicode() == 0xBF) {
        Logger::printToCout("abstractSax::BOM_check - found BOM");
        XNode_Parse_Control own;
        for (int i = 0; i < 3; ++i)
            nextChar(own);
    }
}

// The end of the text and a noticed cancel both set ended, and from then on each call returns
// XCHAR until setBuffer clears the flag. This is how a cancel gets out of the nested reading
// loops.
QChar AbstractSaxHelper::nextChar(XNode_Parse_Control &control)
{
    if (ended || parsePos >= parseEnd) {
        ended = true;
        return XCHAR;
    }
    ++parseCount;
    if (parseCount % static_cast<long long>(XNode_Parse_Control::BYTES_BETWEEN_TIME_CALLS) == 0) {
        if (control.atomicCancel) {
            ended = true;
            return XCHAR;
        }
        control.atomicBytesProceed = static_cast<unsigned long long>(parseCount);
        control.atomicTimeCurrent = getMicroseconds();
        const unsigned long long total = control.atomicBytesTotal;
        // An unset total would divide by zero. With a total of 2000000, the step at 500000
        // characters gives 25 percent.
        if (total != 0)
            control.atomicPercent =
                static_cast<unsigned int>(double(parseCount) / double(total) * 100.0);
        control.notifyListeners();
    }
    return *parsePos++;
}

QChar AbstractSaxHelper::peekChar() const
{
    return parsePos < parseEnd ? *parsePos : XCHAR;
}

QChar AbstractSaxHelper::peekNextChar() const
{
    return parseEnd - parsePos >= 2 ? parsePos[1] : XCHAR;
}

// Looks from parsePos on, so the "<" must have been read already; the argument plays no part.
bool AbstractSaxHelper::isPeekStartComment(QChar) const
{
    return parseEnd - parsePos >= 3 && parsePos[0] == QLatin1Char('!')
        && parsePos[1] == QLatin1Char('-') && parsePos[2] == QLatin1Char('-');
}

bool AbstractSaxHelper::isPeekEndComment(QChar) const
{
    return parseEnd - parsePos >= 2 && parsePos[0] == QLatin1Char('-')
        && parsePos[1] == QLatin1Char('>');
}

// Gives 0 before the first setBuffer, when parsePos is null.
int AbstractSaxHelper::remainChars() const
{
    return parsePos ? static_cast<int>(parseEnd - parsePos) : 0;
}

namespace {

bool isTypeChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')
        || c == QLatin1Char(':');
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Attribute text between the type and ">" or "/>" into pairs; a pair without its closing quote
// is dropped, a later key replaces an earlier one.
std::map<QString, QString> readPairs(const QString &attributeText)
{
    std::map<QString, QString> pairs;
    const QString text = attributeText.trimmed();
    QString key;
    QString value;
    bool inKey = true;
    bool inQuotes = false;
    for (const QChar c : text) {
        if (inQuotes) {
            if (isQuote(c)) {
                // Entities are decoded only after the split, so an encoded quote inside a value
                // cannot end it. The key is trimmed because the blank between two pairs is
                // collected as part of the second key.
                pairs[key.trimmed()] = xml::decodeEntities(value);
                key.clear();
                value.clear();
                inKey = true;
                inQuotes = false;
            } else {
                value.append(c);
            }
        } else if (c == QLatin1Char('=')) {
            // From here to the opening quote characters are ignored; otherwise a blank after the
            // "=" would land in the key.
            inKey = false;
        } else if (isQuote(c)) {
            inQuotes = true;
        } else if (inKey) {
            key.append(c);
        }
    }
    return pairs;
}

} // namespace

// Reads the top level: definitions, comments and any number of elements, each handed to parseTag
// as a whole. False means that there is no buffer, that an element was cut off by the end of the
// text or a cancel, or that inspectTypeAttribs refused one. A text without any element is
// accepted.
bool AbstractSaxHelper::parse(XNode_Parse_Control &control)
{
    if (!parseBuffer) {
        Logger::logFormatted<ERROR>("SaxParser::parse, parseBuffer == nullptr");
        return false;
    }
    control.atomicBytesTotal = static_cast<unsigned long long>(remainChars());
    QChar c = nextChar(control);
    while (!ended && !control.atomicCancel) {
        // When parseTag returns true it has left AFTER_END_TAG behind, so a further top-level
        // element is accepted.
        if (parseState == START || parseState == AFTER_DEFINITION || parseState == AFTER_END_TAG) {
            const QChar la = peekChar();
            if (c == QLatin1Char('<') && parsePos < parseEnd && la.isLetterOrNumber()) {
                parseState = IN_START_TAG;
                if (!parseTag(1, control)) {
                    Logger::logFormatted<DEBUG>("!parseTag");
                    return false;
                }
            } else if (c == QLatin1Char('<') && la == QLatin1Char('?')) {
                // Steps over the "?", so that readDefinition starts at the text behind it.
                nextChar(control);
                readDefinition();
            } else if (isPeekStartComment(c)) {
                readCommend(0, control);
            }
        }
        c = nextChar(control);
    }
    control.atomicPercent = 100;
    return true;
}

// Reads one element with all its descendants in a single loop. Take an element a that holds only a
// self-closed b, called with depth 1, so outer is 0: a raises open to 1, b is reported with depth
// 2 but leaves open at 1, and the end tag of a lowers open to 0, which ends the call with true.
bool AbstractSaxHelper::parseTag(int depth, XNode_Parse_Control &control)
{
    // `open` is the depth of the innermost element whose content is being read; the position
    // stands after the "<" of an element start whenever `start` is set.
    const int outer = depth - 1;
    int open = outer;
    bool start = true;
    for (;;) {
        if (start) {
            start = false;
            const int d = open + 1;
            QChar c = nextChar(control);
            if (ended)
                return false;
            QString type;
            // The callers have seen a letter or digit ahead, so type gets at least one character.
            // The first character that does not belong to a type begins the attribute text.
            while (isTypeChar(c)) {
                type.append(c);
                c = nextChar(control);
                if (ended)
                    return false;
            }
            QString attributeText;
            bool selfClosed = false;
            for (;;) {
                if (ended)
                    return false;
                if (c == QLatin1Char('/') && parsePos < parseEnd && *parsePos == QLatin1Char('>')) {
                    // The ">" stays unread. The next reading step, here or in parse, takes it and
                    // passes over it, as it is no "<".
                    selfClosed = true;
                    break;
                }
                if (c == QLatin1Char('>'))
                    break;
                attributeText.append(c);
                c = nextChar(control);
            }
            // Set before the callback, so during inspectTypeAttribs the state already tells a
            // self-closed element from one whose content follows.
            if (selfClosed)
                parseState = AFTER_END_TAG;
            if (!inspectTypeAttribs(type, readPairs(attributeText), d))
                return false;
            if (selfClosed) {
                if (open == outer)
                    return true;
            } else {
                open = d;
                // Text is taken only here, right behind a start tag and up to the next "<".
                readText(d);
            }
            continue;
        }
        // Content of the element at depth `open`: children, comments and its end tag.
        const QChar c = nextChar(control);
        if (ended)
            return false;
        if (c != QLatin1Char('<'))
            continue;
        const bool more = parsePos < parseEnd;
        const QChar la = peekChar();
        if (more && la.isLetterOrNumber()) {
            parseState = IN_START_TAG;
            start = true;
        } else if (more && la == QLatin1Char('/')) {
            parseState = AFTER_END_TAG;
            QChar e = nextChar(control);
            while (!ended && e != QLatin1Char('>'))
                e = nextChar(control);
            if (ended)
                return false;
            // No callback reports an end tag. A subclass can tell that an element is over only
            // from the depth passed with a later event.
            --open;
            if (open == outer)
                return true;
        } else if (isPeekStartComment(c)) {
            readCommend(open, control);
        }
    }
}

bool AbstractSaxHelper::readText(int depth)
{
    const QChar *p = parsePos;
    while (p < parseEnd && *p != QLatin1Char('<'))
        ++p;
    // Without a "<" ahead nothing is reported and the position stays; parseTag then runs to the
    // end of the text and returns false.
    if (p >= parseEnd)
        return true;
    // Line breaks and indentation between tags trim to nothing and are not reported. Trimming
    // comes before decoding, so it sees only white space that stands literally in the text.
    const QString text = QString(parsePos, static_cast<int>(p - parsePos)).trimmed();
    if (!text.isEmpty())
        inspectText(xml::decodeEntities(text), depth);
    // The caller's next steps read the character before the "<" again, then the "<".
    parsePos = p > parseBuffer ? p - 1 : p;
    return true;
}

// Starts at the "!" and gathers characters up to the end mark. If the text ends first, the part
// read so far is still reported, with ended set for the caller.
bool AbstractSaxHelper::readCommend(int depth, XNode_Parse_Control &control)
{
    QString comment;
    QChar c = nextChar(control);
    bool closed = false;
    while (!ended) {
        if (isPeekEndComment(c)) {
            closed = true;
            break;
        }
        comment.append(c);
        c = nextChar(control);
    }
    if (closed) {
        // The "->" still lies ahead; these two steps go past it.
        nextChar(control);
        nextChar(control);
    }
    inspectCommend(comment, depth);
    return true;
}

bool AbstractSaxHelper::readDefinition()
{
    // A text full of "<?" without any "?>" is searched to its end once, not once per "<?".
    if (noDefinitionEndFrom && parsePos >= noDefinitionEndFrom)
        return true;
    const QChar *p = parsePos;
    while (p + 1 < parseEnd && !(p[0] == QLatin1Char('?') && p[1] == QLatin1Char('>')))
        ++p;
    // The end mark needs two characters, hence p + 1. Finding none from here proves that no later
    // start can find one either, so the position is remembered and parse goes on behind the "<?".
    if (p + 1 >= parseEnd) {
        noDefinitionEndFrom = parsePos;
        return true;
    }
    const QString text = QString(parsePos, static_cast<int>(p - parsePos)).trimmed();
    parseState = AFTER_DEFINITION;
    inspectDefinition(text);
    // Leaves the ">" as the next character, which parse then passes over.
    parsePos = p + 1;
    return true;
}

SaxParser::SaxParser() = default;
SaxParser::~SaxParser() = default;

// Empty defaults, so that a subclass overrides only the events it needs.
void SaxParser::inspectDefinition(const QString &) { }
void SaxParser::inspectCommend(const QString &, int) { }
void SaxParser::inspectText(const QString &, int) { }

// True lets the parse go on; an override that returns false ends it, and parse returns false as
// well.
bool SaxParser::inspectTypeAttribs(const QString &, const std::map<QString, QString> &, int)
{
    return true;
}

// The path is stored before reading, so it is set even when the read fails.
bool SaxParser::readFile(const QString &path)
{
    file = path;
    return AbstractSaxHelper::readFile(path);
}

void SaxParser::set_QByteArray(const QByteArray &bytes)
{
    setBuffer(QString::fromUtf8(bytes));
}

} // namespace orv
