/*
 * Turns a command line of the form "--key value" into named strings, and puts such strings into
 * texts that refer to them as $(name). A key without a value is kept with a marker text, so it can
 * be told from an absent key, for which operator[] gives an empty string.
 */
#include <orv/XArgs.h>

#include <orv/Logger.h>
#include <orv/Tokenizer.h>

namespace orv {

namespace {

// Stands for a blank inside quotes while the line is cut into words.
constexpr QChar quotedBlank(0x03E7);

} // namespace

XArgs::XArgs() = default;
XArgs::~XArgs() = default;

const QString &XArgs::strKeyOnly()
{
    static const QString marker = QStringLiteral("NIX");
    return marker;
}

// Example: --title "a b" --fast. The blank inside the quotes is exchanged for quotedBlank, so the
// tokenizer sees three words; the second gets its blank back and is stored under title, while fast
// keeps the marker.
void XArgs::fromString(const QString &text)
{
    QString line = text;
    bool quoted = false;
    for (QChar &c : line) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quoted = !quoted;
        else if (quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t')))
            c = quotedBlank;
    }
    if (quoted) {
        Logger::logFormatted<ERROR>("***");
        Logger::logFormatted<ERROR>("XArgs::from_String_old, string not closed '$'", text);
        Logger::logFormatted<ERROR>("***");
    }

    Tokenizer words(line, QStringLiteral(" \t"), false);
    QString name;
    while (words.hasMoreToken()) {
        QString word = words.nextToken();
        if (word.startsWith(QLatin1String("--"))) {
            // The name stays current for the words after it; the marker stored below is what
            // remains if none follows.
            name = word.mid(2);
            if (name.isEmpty())
                Logger::logFormatted<ERROR>(
                    "XArgv::from_String_old, -- without key is not allowed !");
            else
                setString(name, strKeyOnly());
            continue;
        }
        if (word.startsWith(QLatin1Char('"')))
            word.remove(0, 1);
        if (word.endsWith(QLatin1Char('"')))
            word.chop(1);
        word.replace(quotedBlank, QLatin1Char(' '));
        setString(name, word);
    }
}

QString XArgs::operator[](const QString &name) const
{
    return getString(name, QString());
}

void XArgs::setKeyOnly(const QString &name)
{
    setString(name, strKeyOnly());
}

// With A set to 1, "x$(A)y$(B)" gives "x1y$(B)" if B is unknown: such a reference stays as
// written. Inserted values are not searched for further references.
QString XArgs::replacedEnvironment(const QString &text) const
{
    QString out;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        if (text.at(i) != QLatin1Char('$')) {
            out += text.at(i++);
            continue;
        }
        const int open = text.indexOf(QLatin1Char('('), i + 1);
        const int close = open < 0 ? -1 : text.indexOf(QLatin1Char(')'), open + 1);
        if (close < 0)
            break; // an unfinished reference is dropped
        const QString name = text.mid(open + 1, close - open - 1);
        if (hasKey(name))
            out += getString(name, QString());
        else
            out += QLatin1String("$(") + name + QLatin1Char(')');
        i = close + 1;
    }
    return out;
}

void XArgs::show(unsigned indent) const
{
    showContents(indent, DEBUG, AbstractXRecord::kvAsString);
}

QString XArgs::toString() const
{
    return QStringLiteral("XArgs");
}

} // namespace orv
