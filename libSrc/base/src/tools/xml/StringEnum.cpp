/*
 * Keeps a list of choices in one comma-separated string whose first token may be the index of the
 * chosen item, so "2,red,green,blue" stands for blue. The readers split the text anew on each call
 * and setIndex rewrites it, so no second copy has to be kept in step. String64 is independent of
 * that: it holds a string in Base64 form, encoding on the way in and decoding on the way out.
 */
#include <orv/StringEnum.h>

#include <orv/Logger.h>
#include <orv/StringTools.h>
#include <orv/Tokenizer.h>

namespace orv {

namespace {

const QString &comma()
{
    static const QString s = QStringLiteral(",");
    return s;
}

} // namespace

StringEnum::StringEnum() = default;

StringEnum::StringEnum(const QString &text)
    : text(text)
{ }

// An item that contains a comma comes apart into two when the text is split again. No index is put
// in front, so index() gives -1 unless the first item begins with a digit.
StringEnum::StringEnum(const std::vector<QString> &items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i)
            text += comma();
        text += items[i];
    }
}

StringEnum::StringEnum(const StringEnum &other) = default;
StringEnum &StringEnum::operator=(const StringEnum &other) = default;
StringEnum::~StringEnum() = default;

int StringEnum::index() const
{
    Tokenizer toks(text, comma(), false);
    const QString first = toks.tokenAt(0);
    if (first.isEmpty() || !first.at(0).isNumber())
        return -1;
    return first.toInt(nullptr, 10);
}

std::vector<QString> StringEnum::getVectorStrings() const
{
    std::vector<QString> items;
    Tokenizer toks(text, comma(), false);
    if (toks.isNextToken_a_Number())
        toks.nextToken();
    while (toks.hasMoreToken())
        items.push_back(toks.nextToken().trimmed());
    return items;
}

QString StringEnum::enumStr() const
{
    const std::vector<QString> items = getVectorStrings();
    const int i = index();
    // "5,red,green" has an index beyond its two items and gives an empty string, as does a text
    // without an index.
    if (i < 0 || static_cast<std::size_t>(i) >= items.size())
        return QString();
    return items[static_cast<std::size_t>(i)];
}

bool StringEnum::isEnumString(const QString &text) const
{
    return enumStr() == text;
}

void StringEnum::setIndex(int i)
{
    // A leading "-1" does not begin with a digit, so index() could not read it back. There is no
    // upper limit here; enumStr catches an index that is too large.
    if (i < 0) {
        Logger::logFormatted<WARNING>("StringEnum::setIndex, index:$", i);
        return;
    }
    Tokenizer toks(text, comma(), false);
    // A text without an index gains one in front, so that index() gives the choice back.
    if (toks.isNextToken_a_Number())
        toks.nextToken();
    QString result = QString::number(i);
    while (toks.hasMoreToken())
        result += comma() + toks.nextToken();
    text = result;
}

void StringEnum::show(unsigned int indent)
{
    const std::vector<QString> items = getVectorStrings();
    Logger::logFormatted<DEBUG>(indent, "StringEnum, size:$, index:$",
                                static_cast<unsigned long long>(items.size()), index());
    for (const QString &item : items)
        Logger::logFormatted<DEBUG>(indent + 4, "'$'", item);
}

String64::String64() = default;
String64::String64(const String64 &other) = default;
String64 &String64::operator=(const String64 &other) = default;
String64::~String64() = default;

// Expects plain text: a string that is already in Base64 would be encoded a second time.
String64 &String64::operator=(QString plain)
{
    fromString(plain);
    return *this;
}

void String64::fromString(const QString &plain)
{
    encoded = base64_encode(plain);
}

QString String64::toString() const
{
    return base64_decode(encoded);
}

} // namespace orv
