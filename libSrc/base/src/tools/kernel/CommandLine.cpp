/*
 * Parses command lines into a program, a command and a map of keys with text values, and writes
 * them back as text. Input comes from main, from one string or from a URL query; typed getters
 * convert a value when asked, and typed setters store text the getters can read. The lists of
 * required and optional keys must be filled before checkKeys, which resolves one-letter forms
 * against them and reports whether the program can go on. cmdMain is the shared instance behind
 * getCMD.
 */
#include <orv/CommandLine.h>

#include <orv/Kernel.h>
#include <orv/Logger.h>
#include <orv/Replacer.h>
#include <orv/Tokenizer.h>

#include <QCoreApplication>
#include <QUrl>
#include <QtDebug>

#include <map>

namespace orv {

// Null until set; fromURL and getCMD both test for that.
CommandLine *CommandLine::cmdMain = nullptr;

namespace {

const QString &keyPrefix()
{
    static const QString prefix = QStringLiteral("--");
    return prefix;
}

std::vector<QString> words(const QString &text)
{
    Tokenizer tok(text, QStringLiteral(" \t"), false);
    std::vector<QString> out;
    while (tok.hasMoreToken())
        out.push_back(tok.nextToken());
    return out;
}

// Adds to the list, so repeated calls accumulate keys: "a,b" and then "c" leave a, b, c.
void appendCommaList(QStringList &list, const QString &keys)
{
    Tokenizer tok(keys, QStringLiteral(","), false);
    while (tok.hasMoreToken())
        list.append(tok.nextToken());
}

// Cuts a URL query into pieces at ';' and '&' outside double quotes. The text is taken as Latin-1.
std::vector<QString> getKeyValsAsArray(const QString &query)
{
    // Quotes stay in the pieces; fromURL strips them from values. The query app;run;a="1;2"&b=3
    // gives app, run, a="1;2" and b=3.
    const QByteArray text = query.toLatin1();
    std::vector<QString> pieces;
    QByteArray piece;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            piece.append(c);
        } else if (!quoted && (c == ';' || c == '&')) {
            pieces.push_back(QString::fromLatin1(piece).trimmed());
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    // The piece with the open quote is dropped, while those finished before it are still returned.
    if (quoted) {
        Logger::logFormatted<ERROR>("::getKeyValsAsArray, string not closed ! - '\" missing !");
        return pieces;
    }
    pieces.push_back(QString::fromLatin1(piece).trimmed());
    return pieces;
}

} // namespace

CommandLine::CommandLine() = default;
CommandLine::~CommandLine() = default;

// Reads argv[0] as program, argv[1] as command and the rest as "--key value" pairs. Each key takes
// at most one value: "--a x y" stores a = x and drops y, and "--a --b 1" leaves a empty. Only "--"
// marks a key, so "--n -5" stores -5. The lists of required and optional keys are kept.
void CommandLine::fromMain(int argc, char **argv)
{
    program.clear();
    command.clear();
    items.clear();
    if (argc >= 1 && argv[0])
        program = QString::fromUtf8(argv[0]);
    if (argc >= 2 && argv[1])
        command = QString::fromUtf8(argv[1]);
    const QString *openKey = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (!argv[i])
            continue;
        const QString arg = QString::fromUtf8(argv[i]);
        if (arg.startsWith(keyPrefix())) {
            const QString key = arg.mid(2);
            // A repeated key starts over with an empty value, so the last one counts. openKey
            // points into the map, which is sound because nothing is erased during the loop.
            auto it = items.insert_or_assign(key, CommandLineItem(key, QString())).first;
            openKey = &it->first;
        } else if (openKey) {
            items[*openKey].value = arg;
            openKey = nullptr;
        }
    }
}

// Parses "command --key value ..." in two passes: first split at double quotes, then read words.
// The program is left alone, but both key lists are cleared, so they must be added again
// afterwards. On false the old contents are already gone.
bool CommandLine::fromString(const QString &text)
{
    items.clear();
    command.clear();
    mustHaveKeys.clear();
    optionalKeys.clear();

    struct Piece
    {
        QString text;
        bool quoted;
    };
    std::vector<Piece> pieces;
    {
        // The quotes must come back as tokens here, since they switch inQuote on and off.
        Tokenizer tok(text, QStringLiteral("\""), true);
        bool inQuote = false;
        QString collected;
        while (tok.hasMoreToken()) {
            const QString t = tok.nextToken();
            if (t == QLatin1String("\"")) {
                // Stored at the closing quote even if nothing was collected, so "" counts as an
                // empty value.
                if (inQuote)
                    pieces.push_back({collected, true});
                collected.clear();
                inQuote = !inQuote;
            } else if (inQuote) {
                collected += t;
            } else {
                pieces.push_back({t, false});
            }
        }
        if (inQuote) {
            Logger::logFormatted<ERROR>("CommandLine::from_String_old, cannot parse <<<$>>>", text);
            return false;
        }
    }

    bool haveCommand = false;
    QString openKey;
    bool keyOpen = false;
    // The first word or quoted text after a key becomes its value, with replaceEnv applied; later
    // ones are dropped until the next key.
    auto takeValue = [&](const QString &value) {
        if (!keyOpen)
            return;
        items[openKey].value = replaceEnv(value);
        keyOpen = false;
    };
    for (const Piece &piece : pieces) {
        // Quoted text can only be a value: it is not split into words, and "--x" inside quotes
        // does not open a key. Before the command it is ignored.
        if (piece.quoted) {
            if (haveCommand)
                takeValue(piece.text);
            continue;
        }
        // keyOpen lasts across pieces: in run --name "a b" the key ends one piece and its value is
        // the next.
        for (const QString &word : words(piece.text)) {
            if (!haveCommand) {
                if (word.startsWith('-')) {
                    Logger::logFormatted<ERROR>(
                        "CommandLine::from_String_old, cannot parse <<<$>>>", text);
                    return false;
                }
                command = word;
                haveCommand = true;
            } else if (word.startsWith(keyPrefix())) {
                openKey = word.mid(2);
                items.insert_or_assign(openKey, CommandLineItem(openKey, QString()));
                keyOpen = true;
            } else {
                takeValue(word);
            }
        }
    }
    return true;
}

bool CommandLine::fromURL(const QString &url)
{
    return fromURL(QUrl(url));
}

// Takes the first two pieces of the query as program and command, and the rest as key=value. An
// invalid URL or one without a query returns false before anything is changed. Existing items stay
// unless the query names the same key.
bool CommandLine::fromURL(const QUrl &url)
{
    if (!url.isValid()) {
        Logger::logFormatted<ERROR>("CommandLine::fromURL, not valid !");
        return false;
    }
    if (!url.hasQuery()) {
        Logger::logFormatted<ERROR>("CommandLine::fromURL, no query ....?....");
        return false;
    }
    const std::vector<QString> pieces = getKeyValsAsArray(url.query(QUrl::PrettyDecoded));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QString &piece = pieces[i];
        if (i == 0) {
            program = piece;
            continue;
        }
        if (i == 1) {
            command = piece;
            continue;
        }
        // The first '=' divides, so a=b=c gives key a and value b=c. Without '=' the whole piece
        // is a key with an empty value.
        const int eq = piece.indexOf('=');
        const QString key = eq < 0 ? piece : piece.left(eq);
        QString value = eq < 0 ? QString() : piece.mid(eq + 1).trimmed();
        // Takes off at most one quote at each end, turning "1;2" in quotes into 1;2.
        if (value.startsWith('"'))
            value.remove(0, 1);
        if (value.endsWith('"'))
            value.chop(1);
        items.insert_or_assign(key, CommandLineItem(key, value));
    }
    // Program and command left empty by the URL are filled in from the main command line.
    if (cmdMain && cmdMain != this) {
        if (program.isEmpty())
            program = cmdMain->program;
        if (command.isEmpty())
            command = cmdMain->command;
    }
    return true;
}

void CommandLine::addMustHaveKeys(const QString &keys)
{
    appendCommaList(mustHaveKeys, keys);
}

void CommandLine::addOptionalKeys(const QString &keys)
{
    appendCommaList(optionalKeys, keys);
}

// Expands one-letter arguments to full keys, then returns true only if no required key is missing
// and "help" was not given. With the key "file", the arguments -f x set file = x. It reads
// Kernel::argv rather than this object's own source, and a letter overrides a value already stored
// for its key.
bool CommandLine::checkKeys()
{
    // One-letter abbreviations ("-f value") taken from the process arguments.
    std::map<QChar, QString> letters;
    bool letterOpen = false;
    QChar letter;
    for (int i = 0; i < Kernel::argc && Kernel::argv; ++i) {
        if (!Kernel::argv[i])
            continue;
        const QString arg = QString::fromUtf8(Kernel::argv[i]);
        // One argument can close a letter and open the next: in "-a -b x", -b leaves a empty and
        // then waits for x itself.
        if (letterOpen) {
            letters[letter] = arg.startsWith('-') ? QString() : arg;
            letterOpen = false;
        }
        if (arg.size() == 2 && arg.startsWith('-')) {
            letter = arg.at(1);
            letterOpen = true;
        }
    }
    // A letter at the very end has no argument after it and gets an empty value.
    if (letterOpen)
        letters[letter] = QString();

    for (const auto &[l, value] : letters) {
        const QString *match = nullptr;
        int count = 0;
        for (const QStringList *list : {&mustHaveKeys, &optionalKeys}) {
            for (const QString &key : *list) {
                if (key.startsWith(l)) {
                    ++count;
                    match = &key;
                }
            }
        }
        // A letter counts only if exactly one listed key starts with it. With "file" and "format"
        // both listed, -f is ignored.
        if (count == 1)
            items.insert_or_assign(*match, CommandLineItem(*match, value));
    }
    return getFirstMissingKey().isEmpty() && !hasKey(QStringLiteral("help"));
}

// Follows the order in which the keys were added. A key present without a value is not missing.
QString CommandLine::getFirstMissingKey() const
{
    for (const QString &key : mustHaveKeys) {
        if (!hasKey(key))
            return key;
    }
    return QString();
}

// Command "run", required key "in" and optional key "out" give: run --in arg [ --out arg ].
QString CommandLine::buildCommandLineExample(bool withOptional) const
{
    QString out;
    if (!command.isEmpty())
        out += command + ' ';
    QStringList must;
    for (const QString &key : mustHaveKeys)
        must.append(keyPrefix() + key + QLatin1String(" arg"));
    out += must.join(' ');
    if (withOptional && !optionalKeys.isEmpty()) {
        QStringList optional;
        for (const QString &key : optionalKeys)
            optional.append(keyPrefix() + key + QLatin1String(" arg"));
        out += QLatin1String(" [ ") + optional.join(' ') + QLatin1String(" ]");
    }
    return out;
}

int CommandLine::showExample(const QString &exampleArgs, const QString &description)
{
    Logger::logFormatted<DEBUG>("$", buildCommandLineExample(true));
    // checkKeys fails for "help" or for a missing key, so after such a failure without "help"
    // there is a key to name here.
    if (!hasKey(QStringLiteral("help")))
        Logger::logFormatted<DEBUG>("missing --$", getFirstMissingKey());
    Logger::logFormatted<DEBUG>("example:");
    Logger::logFormatted<DEBUG>("$ $", command, exampleArgs);
    if (!description.isEmpty()) {
        for (const QString &line : description.split('\n'))
            Logger::logFormatted<DEBUG>(4, line);
    }
    return 6;
}

QString CommandLine::getProgramName() const
{
    QString name = QCoreApplication::applicationName();
    for (const char *suffix : {".exe", ".EXE", ".Exe"}) {
        if (name.endsWith(QLatin1String(suffix))) {
            // The listed suffixes are four characters long. The break limits this to one removal,
            // so a.exe.EXE becomes a.exe.
            name.chop(4);
            break;
        }
    }
    return name;
}

bool CommandLine::hasKey(const QString &key) const
{
    return items.find(key) != items.end();
}

// Empty both for an absent key and for one without a value; hasKey tells them apart.
QString CommandLine::getArgument(const QString &key) const
{
    const auto it = items.find(key);
    return it == items.end() ? QString() : it->second.value;
}

// def replaces only an absent key; a key with an empty value returns the empty text.
QString CommandLine::getString(const QString &key, QString def) const
{
    return hasKey(key) ? getArgument(key) : def;
}

QString CommandLine::getStringExt(const QString &key, const QString &def) const
{
    if (!hasKey(key))
        return def;
    // Single quotes become double ones after replaceEnv has run, so quotes that come from replaced
    // text are turned as well.
    return replaceEnv(getArgument(key)).replace('\'', '"');
}

// An absent key compares as empty text, so testing it against "" gives true.
bool CommandLine::isString(const QString &key, const QString &text) const
{
    return getStringExt(key, QString()) == text;
}

// Only the five spellings below mean true. Any other text, such as "True" or an empty value, is
// false even when def is true.
bool CommandLine::getBool(const QString &key, bool def) const
{
    if (!hasKey(key))
        return def;
    const QString v = getArgument(key);
    return v == QLatin1String("true") || v == QLatin1String("TRUE") || v == QLatin1String("on")
        || v == QLatin1String("ON") || v == QLatin1String("1");
}

// def serves only an absent key. Text that is no number gives 0, and the other numeric getters
// behave the same.
int CommandLine::getInt(const QString &key, int def) const
{
    return hasKey(key) ? getArgument(key).toInt() : def;
}

unsigned int CommandLine::getUInt(const QString &key, unsigned int def) const
{
    return hasKey(key) ? getArgument(key).toUInt() : def;
}

unsigned long long CommandLine::getULong(const QString &key, unsigned long long def) const
{
    // Goes through a signed number, so a negative value written by setLONG comes back with the
    // same bits: -1 as 18446744073709551615.
    return hasKey(key) ? static_cast<unsigned long long>(getArgument(key).toLongLong()) : def;
}

float CommandLine::getFloat(const QString &key, float def) const
{
    return hasKey(key) ? getArgument(key).toFloat() : def;
}

double CommandLine::getDouble(const QString &key, double def) const
{
    return hasKey(key) ? getArgument(key).toDouble() : def;
}

// Unlike getString, an empty value also falls back to def.
QFileInfo CommandLine::getFile(const QString &key, const QFileInfo &def) const
{
    const QString path = getStringExt(key, QString());
    return path.isEmpty() ? def : QFileInfo(path);
}

std::vector<CommandLineItem> CommandLine::getItems() const
{
    std::vector<CommandLineItem> out;
    out.reserve(items.size());
    for (const auto &entry : items)
        out.push_back(entry.second);
    return out;
}

// Stores the key without the "--" prefix, as the parsers do, and replaces an earlier value. The
// typed setters below all pass through here.
void CommandLine::setString(const QString &key, const QString &value)
{
    items.insert_or_assign(key, CommandLineItem(key, value));
}

void CommandLine::setBool(const QString &key, bool value)
{
    setString(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

// Stores the character's code, not the character: 'A' becomes "65".
void CommandLine::setChar(const QString &key, char value)
{
    setString(key, QString::number(static_cast<int>(value)));
}

void CommandLine::setShort(const QString &key, short value)
{
    setString(key, QString::number(value));
}

void CommandLine::setInt(const QString &key, int value)
{
    setString(key, QString::number(value));
}

void CommandLine::setLONG(const QString &key, long long value)
{
    setString(key, QString::number(value));
}

void CommandLine::setFloat(const QString &key, float value)
{
    // Keeps six significant digits, so 1234567 is stored as 1.23457e+06 and getFloat returns
    // 1234570.
    setString(key, QString().setNum(value, 'g', 6));
}

void CommandLine::setDouble(const QString &key, double value)
{
    setString(key, QString().setNum(value, 'g', 6));
}

// FORMAT_ALL writes program, command and items, FORMAT_COMMAND leaves out the program, and any
// other format gives the items alone. With app, run and n = 5 the first gives: app run --n 5.
// Values are written as stored, without quotes around them.
QString CommandLine::toString(FORMAT_STR format) const
{
    QString out;
    if (format == FORMAT_ALL) {
        out += program;
        if (!items.empty() || !command.isEmpty())
            out += ' ';
    }
    if (format == FORMAT_ALL || format == FORMAT_COMMAND) {
        out += command;
        if (!items.empty())
            out += ' ';
    }
    for (const auto &entry : items)
        out += keyPrefix() + entry.first + ' ' + entry.second.value + ' ';
    return out.trimmed();
}

QString CommandLine::toStringURL(FORMAT_STR) const
{
    return QString();
}

void CommandLine::showParsedArgs(int indent) const
{
    // Negative indents become 0 before the cast, which would otherwise turn -1 into 4294967295.
    const unsigned in = indent < 0 ? 0u : static_cast<unsigned>(indent);
    Logger::logFormatted<DEBUG>(in, "CommandLine::showParsedArgs");
    Logger::logFormatted<DEBUG>(in + 4, "CommandLine - program: '$'", program);
    Logger::logFormatted<DEBUG>(in + 4, "CommandLine - command: '$'", command);
    Logger::logFormatted<DEBUG>(in + 4, "CommandLine - mapItems-size:$",
                                static_cast<unsigned long long>(items.size()));
    for (const auto &entry : items)
        Logger::logFormatted<DEBUG>(in + 8, "$: '$'", entry.first, entry.second.value);
    Logger::logFormatted<DEBUG>(in, "~CommandLine::showParsedArgs");
}

// Without a main command line, callers get one shared empty object rather than a fresh one each
// time, so what one of them sets in it is seen by the next.
CommandLine &CommandLine::getCMD()
{
    if (!cmdMain) {
        qDebug() << "CommandLine::getCMD(), cmdMain == nullptr";
        static CommandLine empty;
        return empty;
    }
    return *cmdMain;
}

} // namespace orv
