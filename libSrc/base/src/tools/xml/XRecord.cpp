/*
 * Keeps text values under text keys, in key order, and converts them to and from several one-line
 * notations. Name, enabled and visible are ordinary entries of the same map, so they are copied,
 * printed and parsed like the others. Text enters through fromString, which hands it to one of two
 * parsers; these store what they find with setString, where empty keys are refused. On the way
 * out, attributesLoop walks the map for the three writers, which differ only in how they format a
 * pair.
 */
#include <orv/XRecord.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/StringTools.h>
#include <orv/Tokenizer.h>
#include <orv/XStringStream.h>

#include <QProcessEnvironment>

namespace orv {

namespace {

// Built on first use: records may be filled while other units are still starting up.
const QString &keyName()
{
    static const QString key = QStringLiteral("name");
    return key;
}
const QString &keyEnabled()
{
    static const QString key = QStringLiteral("enabled");
    return key;
}
const QString &keyVisible()
{
    static const QString key = QStringLiteral("visible");
    return key;
}

} // namespace

const AbstractXRecord::KeyValueFormatter AbstractXRecord::kvAsString = [](const QString &key,
                                                                          const QString &value) {
    return xprintF("$: '$'", key, value);
};

XRecord::XRecord() = default;
XRecord::XRecord(const XRecord &other) = default;
XRecord::XRecord(XRecord &&other) noexcept
    : AbstractXRecord()
    , attributes(std::move(other.attributes))
{
    // The standard leaves a moved-from container in an unspecified state; clearing makes the
    // source reliably empty.
    other.attributes.clear();
}
XRecord &XRecord::operator=(const XRecord &other) = default;
XRecord &XRecord::operator=(XRecord &&other) noexcept
{
    // Without this test, moving a record onto itself would end in the clear below and lose its
    // contents.
    if (this != &other) {
        attributes = std::move(other.attributes);
        other.attributes.clear();
    }
    return *this;
}
XRecord::~XRecord() = default;

void XRecord::showContents(unsigned int indent, unsigned int level, KeyValueFormatter) const
{
    Logger::logFormatted(level, indent, "$, $ attributes", realTypeAsString(), countAttributes());
    // Values whose key ends in "64" are shown decoded from Base64; the stored value does not
    // change. The formatter parameter is not used.
    for (const auto &kv : attributes) {
        const QString shown =
            kv.first.endsWith(QLatin1String("64")) ? base64_decode(kv.second) : kv.second;
        Logger::logFormatted(level, indent + 4, "$: '$'", kv.first, shown);
    }
}

// Calls fn for one pair after another and tells it which is the last, so the writers can put
// separators between pairs but not after the end.
QString XRecord::attributesLoop(const AttributeWriter &fn) const
{
    XStringStream out;
    // For an empty record this wraps around to the largest unsigned value, but then the loop does
    // not run and the result is empty.
    const unsigned int lastIndex = countAttributes() - 1;
    unsigned int i = 0;
    for (const auto &kv : attributes) {
        fn(out, kv.first, kv.second, i == lastIndex);
        ++i;
    }
    return out.toString();
}

// Gives for example a: '1', b: '2'.
QString XRecord::toStringAttributes() const
{
    return attributesLoop([](XStringStream &out, const QString &k, const QString &v, bool last) {
        out << k << ":"
            << " '" << v << "'";
        if (!last)
            out << ", ";
    });
}

// Gives for example --a 1 --b 2, with the values unquoted.
QString XRecord::toStringCmd() const
{
    return attributesLoop([](XStringStream &out, const QString &k, const QString &v, bool last) {
        out << "--" << k << " " << v;
        if (!last)
            out << " ";
    });
}

QString XRecord::toStringEnv() const
{
    return attributesLoop([](XStringStream &out, const QString &k, const QString &v, bool last) {
        out << k << "=" << v;
        if (!last)
            out << " ";
    });
}

QString XRecord::toString() const
{
    XStringStream out;
    // Starts with a comma, so the text is fit to follow something already written.
    out << ", attributes:" << countAttributes() << ", {" << toStringAttributes() << "}";
    return out.toString();
}

QString XRecord::realTypeAsString() const
{
    return QStringLiteral("XRecord");
}

// Replaces a value already stored under the key. An empty key is logged and ignored, which the
// parsers below also rely on.
void XRecord::setString(const QString &key, const QString &value)
{
    if (key.isEmpty()) {
        Logger::logFormatted<WARNING>("XRecord::setString, key == ''");
        return;
    }
    attributes[key] = value;
}

// The default stands in for a missing key only; a value stored as empty is returned as empty.
QString XRecord::getString(const QString &key, const QString &def) const
{
    if (!hasKey(key))
        return def;
    const auto it = attributes.find(key);
    return it == attributes.end() ? def : it->second;
}

unsigned int XRecord::countAttributes() const
{
    return static_cast<unsigned int>(attributes.size());
}

bool XRecord::hasAttributes() const
{
    return countAttributes() != 0;
}

bool XRecord::hasAttribute(const QString &key) const
{
    return attributes.find(key) != attributes.end();
}

// A missing key does not equal anything, not even an empty value.
bool XRecord::isString(const QString &key, const QString &value) const
{
    return hasAttribute(key) && getString(key, QString()) == value;
}

bool XRecord::hasKey(const QString &key) const
{
    return attributes.find(key) != attributes.end();
}

void XRecord::setName(const QString &name)
{
    setString(keyName(), name);
}

// An empty name does not match a record without a name, because hasName() has to hold first.
bool XRecord::isName(const QString &name) const
{
    return hasName() && getName() == name;
}

QString XRecord::getName() const
{
    return hasName() ? getString(keyName(), QString()) : QString();
}

// A name stored as an empty text counts as no name, so getName(), isName() and copyAttributesTo()
// treat both cases alike.
bool XRecord::hasName() const
{
    if (!hasAttribute(keyName()))
        return false;
    const auto it = attributes.find(keyName());
    return it != attributes.end() && !it->second.isEmpty();
}

bool XRecord::isEnabled(bool def) const
{
    return getBool(keyEnabled(), def);
}

void XRecord::setEnabled(bool value)
{
    setBool(keyEnabled(), value);
}

void XRecord::setVisible(bool value)
{
    setBool(keyVisible(), value);
}

bool XRecord::hasEnabledFlag() const
{
    return hasAttribute(keyEnabled());
}

bool XRecord::hasVisibleFlag() const
{
    return hasAttribute(keyVisible());
}

bool XRecord::isVisible(bool def) const
{
    return getBool(keyVisible(), def);
}

void XRecord::clear()
{
    attributes.clear();
}

bool XRecord::isEmpty()
{
    return attributes.empty();
}

void XRecord::reset()
{
    Logger::logFormatted<DEBUG>("XRecord::reset_thumb");
}

std::vector<QString> XRecord::keys() const
{
    std::vector<QString> result;
    result.reserve(attributes.size());
    for (const auto &kv : attributes)
        result.push_back(kv.first);
    return result;
}

QString XRecord::firstKey() const
{
    // First in key order, not the one set first.
    return hasAttributes() ? attributes.begin()->first : QString();
}

void XRecord::removeAttrib(const QString &key)
{
    attributes.erase(key);
}

// Replaces the contents of the target instead of merging; from an empty record the target ends up
// empty.
void XRecord::copyAttributesTo(XRecord *table) const
{
    if (!table)
        nullPointerHandling("libSrc/base/src/tools/xml/XRecord", 550, "table == NULL");
    // Copying onto itself has to stop here, or the clear below would empty the source.
    if (table == this)
        return;
    table->attributes.clear();
    if (!hasAttributes())
        return;
    for (const auto &kv : attributes) {
        if (kv.first == keyName() && kv.second.isEmpty())
            continue;
        // The source is read in key order, so the end is the right place for each new entry and
        // serves as the hint that spares a search.
        table->attributes.insert(table->attributes.end(), kv);
    }
}

// Stores the default on the first request, so later reads and saved output contain it too.
QString XRecord::getSetString(const QString &key, const QString &def)
{
    if (hasAttribute(key))
        return getString(key, QString());
    setString(key, def);
    return def;
}

// Unseparated text is a="1" b="2", and lineBreaks then has no effect. Separated text is a=1;b=2,
// where lineBreaks lets a line end close a pair as well.
void XRecord::fromString(const QString &text, bool separated, bool lineBreaks)
{
    if (!separated)
        parseAttributesClassic(text, *this);
    else if (!lineBreaks)
        parseAttributesSeparated(text, *this, QStringLiteral(";"));
    else
        parseAttributesSeparated(text, *this, QStringLiteral(";\n\r"));
}

// Adds to what the record holds; a variable with the name of an existing key overwrites it.
void XRecord::fromEnvironment()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : env.keys())
        setString(name, env.value(name));
}

// Cuts the text at the quotes, which come back as tokens, and steps through key (0), opening quote
// (1), value (2) and closing quote (3). From a="1" b="" come a=, ", 1, ", b=, ", " and so a is "1"
// and b is empty. On an error it stops, and the pairs stored so far remain; a value without its
// closing quote is not stored.
void parseAttributesClassic(const QString &text, XRecord &record)
{
    const QString quote = QStringLiteral("\"");
    Tokenizer toks(text, quote, true);
    int state = 0;
    QString key;
    QString value;
    while (toks.hasMoreToken()) {
        const QString tok = toks.nextToken();
        switch (state) {
        case 0: {
            // Trimming removes the blank between pairs, which would otherwise be the first token;
            // from "b=" the key is then "b".
            Tokenizer sub(tok.trimmed(), QStringLiteral("= \t"), true);
            // Blanks left after the last pair also end up here, with a warning but no loss of
            // pairs.
            if (sub.size() == 0) {
                Logger::logFormatted<WARNING>(
                    "orv::parseAttributesClassic, key, toks_Sub.size() == 0");
                return;
            }
            key = sub.tokenAt(0);
            state = 1;
            break;
        }
        case 1:
            if (tok != quote) {
                Logger::logFormatted<WARNING>("orv::parseAttributesClassic, '\"' expected,1");
                return;
            }
            state = 2;
            break;
        case 2:
            // A quote right after the opening one means an empty value, so state 3 is skipped.
            if (tok == quote) {
                record.setString(key, QString());
                key.clear();
                value.clear();
                state = 0;
            } else {
                value = tok;
                state = 3;
            }
            break;
        default:
            if (tok != quote) {
                Logger::logFormatted<WARNING>("orv::parseAttributesClassic, '\"' expected,2");
                return;
            }
            record.setString(key, value);
            key.clear();
            value.clear();
            state = 0;
            break;
        }
    }
}

// Splits into items first and looks at quotes only afterwards, so a separator inside quotes still
// ends the item. Items that fit neither form are dropped without a message.
void parseAttributesSeparated(const QString &text, XRecord &record, const QString &separators)
{
    Tokenizer items(text, separators, false);
    while (items.hasMoreToken()) {
        const QString item = items.nextToken().trimmed();
        Tokenizer pieces(item, QStringLiteral("\""), false);
        if (pieces.size() == 1) {
            // For an item without quotes, "=" is returned as a token: "a=1" gives exactly three,
            // while "a=" or "a=b=c" gives another number and is dropped.
            Tokenizer kv(pieces.tokenAt(0), QStringLiteral("="), true);
            if (kv.size() == 3 && kv.tokenAt(1).trimmed() == QLatin1String("="))
                record.setString(kv.tokenAt(0).trimmed(), kv.tokenAt(2).trimmed());
        } else if (pieces.size() == 2) {
            // For a="1" the pieces are a= and 1. Dropping "=" and blanks must leave a single word
            // as the key, so an item like x a="1" is not stored.
            Tokenizer k(pieces.tokenAt(0), QStringLiteral("= "), false);
            if (k.size() == 1)
                record.setString(k.tokenAt(0).trimmed(), pieces.tokenAt(1).trimmed());
        }
    }
}

} // namespace orv
