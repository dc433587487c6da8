/*
 * Turns a query text into either a compiled regular expression or a flat list of symbols: terms
 * with their options, operators and brackets. createSymbols fills the list, has checkSyntaxExt run
 * over it, strips the quotes and sets the cursor back to the start. Readers then walk the list
 * with next_symbol and current_symbol. They all share the one cursor, indexSymbol, which even the
 * const next_symbol moves, so two walks over the same object would disturb each other. When a
 * query is refused, lastCompileError holds the reason.
 */
#include <orv/XContentFilter.h>

#include <orv/Logger.h>
#include <orv/XStringStream.h>
#include <orv/XTokenizer.h>

namespace orv {
namespace find {

namespace {

const QString &queryDelimiters()
{
    // The braces and the comma stand beside the operators because createSymbols reads the options
    // of a term token by token.
    static const QString delimiters = QStringLiteral(" \t,{}+~!&()");
    return delimiters;
}

// What a read past the symbols gives.
const XSymbol &invalidSymbol()
{
    // Static, because callers get a reference that must outlive the call.
    static const XSymbol symbol(XSymbol::INVALID);
    return symbol;
}

bool isToken(const QStringRef &token, const char *text)
{
    return token == QLatin1String(text);
}

} // namespace

QString XSymbol::toString() const
{
    switch (type) {
    case OP_AND:
        return QStringLiteral("&");
    case OP_OR:
        return QStringLiteral("|");
    case OP_NOT:
        return QStringLiteral("~");
    case BRACKET_OPEN:
        return QStringLiteral("(");
    case BRACKET_CLOSE:
        return QStringLiteral(")");
    default:
        break;
    }
    QString options;
    if (flagWholeWord)
        options += QStringLiteral("w,");
    if (flagIgnoreCase)
        options += QStringLiteral("i,");
    if (countMinimum != 0)
        options += QStringLiteral("countMinimum");
    // With both flags set, options is "w,i," here and becomes "w,i". A term without options still
    // prints its braces, as in foo{}.
    if (options.endsWith(QLatin1Char(',')))
        options.chop(1);
    return text + QLatin1Char('{') + options + QLatin1Char('}');
}

// Returns false with lastCompileError set when the text is refused; symbols read up to then stay
// in the list. For example, (foo{i,2} & ~bar) becomes an opening bracket, the term foo with
// flagIgnoreCase and countMinimum 2, OP_AND, OP_NOT, the term bar and a closing bracket.
bool XContentFilter::createSymbols(const QString &text, bool regExMode)
{
    // clear leaves the mode and the last error alone, so both are set anew here.
    clear();
    lastCompileError.clear();
    pattern = text;
    flagRegEx = regExMode;
    if (regExMode) {
        regEx = QRegularExpression(text);
        if (regEx.isValid())
            return true;
        lastCompileError = xprintF("the regular expression does not compile: $ at offset $",
                                   regEx.errorString(), regEx.patternErrorOffset());
        Logger::logFormatted<ERROR>("XContentFilter::createSymbols, $, pattern '$'",
                                    lastCompileError, text);
        return false;
    }

    XTokenizer tokenizer(pattern, queryDelimiters(), true, true);
    tokenizer.remove_White_Space_Token();
    const unsigned count = unsigned(tokenizer.size());
    unsigned i = 0;
    while (i < count) {
        // From here on i stands on the following token, which lets a term look ahead for its
        // opening brace without using up a token that is not one.
        const QStringRef token = tokenizer.tokenAt(i++);
        if (isToken(token, "(")) {
            arSymbol.emplace_back(XSymbol::BRACKET_OPEN);
        } else if (isToken(token, ")")) {
            arSymbol.emplace_back(XSymbol::BRACKET_CLOSE);
        } else if (isToken(token, "&")) {
            arSymbol.emplace_back(XSymbol::OP_AND);
        } else if (isToken(token, "~")) {
            arSymbol.emplace_back(XSymbol::OP_NOT);
        } else if (isToken(token, "|")) {
            arSymbol.emplace_back(XSymbol::OP_OR);
        } else {
            XSymbol term(XSymbol::FIND, token.toString());
            if (i < count && isToken(tokenizer.tokenAt(i), "{")) {
                ++i;
                // Options may come in any order, and of several numbers the last one counts.
                while (i < count && !isToken(tokenizer.tokenAt(i), "}")) {
                    const QStringRef option = tokenizer.tokenAt(i++);
                    if (isToken(option, ","))
                        continue;
                    if (isToken(option, "i")) {
                        term.flagIgnoreCase = true;
                    } else if (isToken(option, "w")) {
                        term.flagWholeWord = true;
                    } else if (XTokenizer::is_Number(option)) {
                        const int value = option.toInt(nullptr, 10);
                        // A negative number must not reach the unsigned field: -1 would turn into
                        // 4294967295. toInt gives 0 for a number that does not fit an int, which
                        // is the same as naming no count.
                        term.countMinimum = value < 0 ? 0u : quint32(value);
                    } else {
                        lastCompileError =
                            xprintF("symbol '$' inside { } is forbidden", option.toString());
                        Logger::logFormatted<ERROR>("XContentFilter::createSymbols, $",
                                                    lastCompileError);
                        return false;
                    }
                }
                if (i < count)
                    ++i; // the closing brace
            }
            arSymbol.push_back(term);
        }
    }

    indexSymbol = 0;
    // The result is kept rather than returned at once, so that a refused query also gets its
    // quotes stripped and its cursor reset.
    bool syntaxOk = checkSyntaxExt();
    // The tokenizer drops the text after a quote that is never closed: say so instead of
    // searching for what is left.
    if (pattern.count(QLatin1Char('"')) % 2 != 0) {
        // This has to follow checkSyntaxExt, which clears lastCompileError at its start; the
        // message replaces whatever that check reported.
        lastCompileError = QStringLiteral("a double quote is not closed");
        Logger::logFormatted<ERROR>(
            "XContentFilter::createSymbols, a double quote is not closed, pattern '$'", pattern);
        syntaxOk = false;
    }
    // Must come before the search for empty terms: a term typed as "" still has two characters
    // here and is empty only once its quotes are gone.
    remove_Char34_from_FindString();
    indexSymbol = 0;
    if (!syntaxOk)
        return false;
    // An empty term would match at every character.
    for (const XSymbol &s : arSymbol) {
        if (s.isFind() && s.text.isEmpty()) {
            lastCompileError = QStringLiteral("empty term \"\" is not allowed");
            Logger::logFormatted<ERROR>(
                "XContentFilter::createSymbols, empty term \"\" is not allowed, pattern '$'",
                pattern);
            return false;
        }
    }
    return true;
}

// One pass with the shared cursor that tracks the bracket depth and whether the symbol before was
// a term. Each return leaves the cursor at 0, so reading can start right after it.
bool XContentFilter::checkSyntaxExt()
{
    lastCompileError.clear();
    indexSymbol = 0;
    int depth = 0;
    bool lastWasTerm = false;
    while (has_more_symbols()) {
        const XSymbol &s = next_symbol();
        if (s.isBracketOpen()) {
            ++depth;
            lastWasTerm = false;
            (void)current_symbol(0);
            // The evaluation descends once per bracket.
            if (depth > maxBracketDepth) {
                lastCompileError =
                    xprintF("brackets nested deeper than $ are not allowed", maxBracketDepth);
                Logger::logFormatted<ERROR>(
                    "XContentFilter::checkSyntax, brackets nested deeper than $ are not allowed",
                    maxBracketDepth);
                indexSymbol = 0;
                return false;
            }
        } else if (s.isBracketClose()) {
            --depth;
            lastWasTerm = false;
        } else if (s.isOperator()) {
            lastWasTerm = false;
        } else if (s.isFind()) {
            // Options are stored inside their term, so foo{i} bar is two adjacent terms and is
            // refused at bar.
            if (lastWasTerm) {
                lastCompileError = QStringLiteral("two terms in a row need &, | or ~ between them");
                Logger::logFormatted<DEBUG>(
                    "XContentFilter::checkSyntax - 2 Vireve tokens not allowed");
                indexSymbol = 0;
                return false;
            }
            lastWasTerm = true;
        }
    }
    indexSymbol = 0;
    // ((a) ends with depth 1 and (a)) with -1; both are refused.
    if (depth != 0) {
        lastCompileError = QStringLiteral("brackets do not pair up");
        Logger::logFormatted<ERROR>(
            "Brackets open/close must be symmetric +( -) => 0, but we have:$", depth);
        return false;
    }
    return true;
}

// Takes off one pair of quotes per term. The length test keeps a lone quote, which both starts and
// ends its text, from counting as a pair. A second run would strip quotes that belong to the term,
// so this runs once per createSymbols.
void XContentFilter::remove_Char34_from_FindString()
{
    for (XSymbol &s : arSymbol) {
        if (s.isFind() && s.text.length() >= 2 && s.text.startsWith(QLatin1Char('"'))
            && s.text.endsWith(QLatin1Char('"')))
            s.text = s.text.mid(1, s.text.length() - 2);
    }
}

void XContentFilter::clear()
{
    pattern.clear();
    arSymbol.clear();
    indexSymbol = 0;
}

// Without a regular expression this only tells that a pattern text is set, even one that
// createSymbols refused; whether the query compiled is told by the return value of createSymbols.
bool XContentFilter::isValid() const
{
    return flagRegEx ? regEx.isValid() : !pattern.isEmpty();
}

// Stricter than isValid: an empty regular expression compiles, and a pattern of blanks is not
// empty, yet neither holds anything to search for.
bool XContentFilter::hasContents() const
{
    return flagRegEx ? regEx.pattern().length() >= 1 : !arSymbol.empty();
}

QString XContentFilter::scope_to_string(Scope s)
{
    switch (s) {
    case File:
        return QStringLiteral("File");
    case Paragraph:
        return QStringLiteral("Paragraph");
    case Sentence:
        return QStringLiteral("Sentence");
    }
    // Reached by a value that is none of the three enumerators.
    return QStringLiteral("unknown");
}

QString XContentFilter::toString(bool) const
{
    if (flagRegEx)
        return xprintF("scope:$, reg-ex pattern '$'", scope_as_string(), regEx.pattern());
    return xprintF("scope:$, pattern '$'", scope_as_string(), pattern);
}

void XContentFilter::show(unsigned space) const
{
    if (flagRegEx) {
        if (regEx.isValid())
            Logger::logFormatted<DEBUG>(space, "XContentFilter::show, Scope:'$', reg ex:'$'",
                                        scope_as_string(), regEx.pattern());
        else
            Logger::logFormatted<WARNING>(space,
                                          "XContentFilter::show, Scope:'$', reg ex:'$' NOT VALID",
                                          scope_as_string(), regEx.pattern());
        return;
    }
    Logger::logFormatted<DEBUG>(space, "XContentFilter::show, Scope:'$', symbols:$",
                                scope_as_string(), size());
    // The list is read by index, so logging does not move the cursor. With space 0 plain symbols
    // start at 4, while a bracket pair and what it holds are printed at 8, since the indent drops
    // only after the closing bracket is out.
    unsigned indent = space + 4;
    for (size_t i = 0; i < arSymbol.size(); ++i) {
        const XSymbol &s = arSymbol[i];
        if (s.isBracketOpen())
            indent += 4;
        Logger::logFormatted<DEBUG>(indent, "[$] => $", quint64(i), s.toString());
        // The test on indent keeps the unsigned value from wrapping below zero when closing
        // brackets outnumber opening ones.
        if (s.isBracketClose() && indent >= 4)
            indent -= 4;
    }
}

const XSymbol &XContentFilter::next_symbol()
{
    // The cast picks the const overload; without it this method would call itself without end.
    return static_cast<const XContentFilter *>(this)->next_symbol();
}

// Gives the symbol under the cursor and steps past it. At the end of the list the cursor stays put
// and the INVALID symbol comes back, so a caller can read too far without leaving the array.
const XSymbol &XContentFilter::next_symbol() const
{
    if (has_more_symbols())
        return arSymbol[size_t(indexSymbol++)];
    if (Logger::isRunning())
        Logger::logFormatted<ERROR>("Group::next_symbol, index: $, must be 0 ... $", indexSymbol,
                                    qint64(arSymbol.size()) - 1);
    return invalidSymbol();
}

// Peeks without moving the cursor. After next_symbol, offset 0 means the symbol behind the one
// just returned.
const XSymbol &XContentFilter::current_symbol(unsigned offset) const
{
    // Summed in 64 bits so that a large offset cannot wrap back into the list. With five symbols
    // and the cursor at 2, offset 2 gives the last one and offset 3 the INVALID symbol.
    const qint64 at = qint64(indexSymbol) + offset;
    if (indexSymbol >= 0 && at < qint64(arSymbol.size()))
        return arSymbol[size_t(at)];
    if (Logger::isRunning())
        Logger::logFormatted<ERROR>("Group::next_symbol, index:$, index+offset: $, must be 0 ... $",
                                    indexSymbol, at, qint64(arSymbol.size()) - 1);
    return invalidSymbol();
}

// Expects the opening bracket to be consumed already and moves past its partner, counting the
// pairs in between. With a & (b)) | c ahead, it stops behind the second closing bracket and
// returns false, because | c is left. True means that the list is used up, whether or not a
// partner was found.
bool XContentFilter::eat_symbols_to_close_bracket()
{
    int nesting = 0;
    while (has_more_symbols()) {
        const XSymbol &s = next_symbol();
        if (s.isBracketOpen()) {
            ++nesting;
        } else if (s.isBracketClose()) {
            if (nesting == 0)
                break;
            --nesting;
        }
    }
    return !has_more_symbols();
}

} // namespace find
} // namespace orv
