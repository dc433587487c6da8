/*
 * Fills "$(NAME)" references in text and wraps access to the process environment.
 * Replacer::replace and replaceEnv share fillReferences and differ only in how a name is resolved;
 * replace_variables has its own scanner with different rules for unknown names and for "$". Reads
 * of environment values go through getEnv and thus rawEnv, so values look the same to the
 * replacing code and to the query functions. Apart from setEnv, nothing here changes shared state.
 */
#include <orv/Replacer.h>

#include <orv/Logger.h>

#include <QProcessEnvironment>

#include <thread>

namespace orv {

namespace {

// Fills "$(NAME)" references through resolve; an empty value leaves the reference as written.
// A "$" not followed by "(" is copied together with the next character, an unfinished reference
// at the end is dropped, and values are never searched again.
QString fillReferences(const QString &text, const std::function<QString(const QString &)> &resolve)
{
    if (text.isEmpty())
        return QString();
    // Text that starts with a space or a control character is returned as it is, with its
    // references unfilled.
    if (text.at(0).unicode() <= 32)
        return text;

    enum class State { Plain, Dollar, Reference };
    State state = State::Plain;
    QString result;
    result.reserve(text.size());
    QString name;
    for (const QChar c : text) {
        switch (state) {
        case State::Plain:
            if (c == QLatin1Char('$')) {
                state = State::Dollar;
                name.clear();
            } else {
                result += c;
            }
            break;
        case State::Dollar:
            if (c == QLatin1Char('(')) {
                state = State::Reference;
            } else {
                // Since the next character is consumed as well, a second "$" cannot open a
                // reference: "$$(A)" comes out unchanged.
                result += QLatin1Char('$');
                result += c;
                state = State::Plain;
            }
            break;
        case State::Reference:
            if (c == QLatin1Char(')')) {
                // An empty answer means unknown, so a variable that is set to nothing also leaves
                // "$(NAME)" standing.
                const QString value = resolve(name);
                if (!value.isEmpty())
                    result += value;
                else
                    result += QLatin1String("$(") + name + QLatin1Char(')');
                state = State::Plain;
            } else {
                name += c;
            }
            break;
        }
    }
    // A single "$" at the end is still owed to the result: "a$" stays "a$", while "a$(B" becomes
    // "a".
    if (state == State::Dollar)
        result += QLatin1Char('$');
    return result;
}

// Removes double quotes anywhere in the value, not just around it. An unset variable and an empty
// one both give an empty array.
QByteArray rawEnv(const QString &name)
{
    QByteArray value = qgetenv(name.toUtf8().constData());
    value.replace('"', QByteArray());
    return value;
}

} // namespace

Replacer::Replacer(const QFileInfo &file)
    : fileInfo(file)
{ }

Replacer::~Replacer() = default;

QString Replacer::map_fileParts_to_val(const QString &name) const
{
    if (name == QLatin1String("O_PATH"))
        return fileInfo.absoluteFilePath();
    if (name == QLatin1String("O_DIR"))
        return fileInfo.absolutePath();
    if (name == QLatin1String("O_FILE"))
        return fileInfo.fileName();
    if (name == QLatin1String("O_SUFFIX"))
        return fileInfo.suffix();
    if (name == QLatin1String("O_BASE"))
        return fileInfo.baseName();
    return QString();
}

// The empty result means that no value is known, so replace goes on to the environment.
QString Replacer::map_key_to_val(const QString &) const
{
    return QString();
}

QString Replacer::map_key_to_environment_variables(const QString &name) const
{
    return getEnv(name);
}

QString Replacer::replace(const QString &text) const
{
    const bool hasFile = !fileInfo.absolutePath().isEmpty();
    return fillReferences(text, [this, hasFile](const QString &name) {
        QString value;
        if (keyMapper)
            value = keyMapper(name);
        if (hasFile)
            value = map_fileParts_to_val(name);
        if (value.isEmpty())
            value = map_key_to_val(name);
        if (value.isEmpty())
            value = map_key_to_environment_variables(name);
        return value;
    });
}

// Fills each argument on its own, so a value with spaces stays inside one argument and the number
// of arguments does not change.
QStringList Replacer::replaceArguments(const QStringList &arguments) const
{
    QStringList result;
    result.reserve(arguments.size());
    for (const QString &argument : arguments)
        result.append(replace(argument));
    return result;
}

QString replaceEnv(const QString &text)
{
    return fillReferences(text, [](const QString &name) { return getEnv(name); });
}

// The mapper signals an unknown name by returning it unchanged. An empty answer is a valid value
// here and removes the reference, unlike in fillReferences. Without a mapper the text is returned
// as it is.
QString replace_variables(const QString &text, std::function<QString(const QString &)> mapper)
{
    if (text.isEmpty()) {
        Logger::logFormatted<WARNING>("::replace_variables, str.isNull() || str.isEmpty()");
        return QString();
    }
    if (!mapper)
        return text;

    QString result;
    result.reserve(text.size());
    QString name;
    bool inside = false;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!inside) {
            // Looks one character ahead and consumes nothing else, so in "$$(A)" the first "$" is
            // copied and the second opens the reference.
            if (c == QLatin1Char('$') && i + 1 < n && text.at(i + 1) == QLatin1Char('(')) {
                inside = true;
                name.clear();
                ++i;
            } else {
                result += c;
            }
            continue;
        }
        if (c == QLatin1Char(')')) {
            inside = false;
            const QString value = mapper(name);
            if (value != name) {
                result += value;
            } else {
                // The mapper gives a name back unchanged when it does not know it.
                Logger::logFormatted<DEBUG>("str::replace_variables - SAME");
                // Unknown names are written back, except those that start with "#": "$(#x)"
                // disappears, "$(x)" stays.
                if (!name.startsWith(QLatin1Char('#')))
                    result += QLatin1String("$(") + name + QLatin1Char(')');
            }
        } else if (c != QLatin1Char('(')) {
            // An opening bracket inside a reference is skipped, so "$(A(B)" asks the mapper for
            // "AB".
            name += c;
        }
    }
    return result;
}

QString getEnv(const QString &name)
{
    return QString::fromUtf8(rawEnv(name));
}

// A variable that is set but empty, or holds only double quotes, counts as missing.
bool hasEnv(const QString &name)
{
    return !getEnv(name).isEmpty();
}

bool isEnv(const QString &name)
{
    // Just these four spellings count as true; "on" or "yes" do not.
    const QString v = getEnv(name);
    return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("TRUE")
        || v == QLatin1String("True");
}

// Changes the environment of the whole process. Double quotes in the value are stored but do not
// come back through getEnv.
void setEnv(const QString &name, const QString &value)
{
    qputenv(name.toUtf8().constData(), value.toUtf8());
}

std::map<QString, QString> getEnvironmentMap()
{
    std::map<QString, QString> map;
    // The names come from Qt, but the values are read through getEnv so that quotes are removed
    // here too.
    for (const QString &name : QProcessEnvironment::systemEnvironment().keys())
        map[name] = getEnv(name);
    return map;
}

void showVariables(const std::map<QString, QString> &map)
{
    Logger::logFormatted<TEST>("map:$ elements", map.size());
    for (const auto &entry : map) {
        // Works on a copy, so shortening long values for the log leaves the map intact.
        QString value = entry.second;
        if (value.size() > 80)
            value = value.left(80) + QLatin1String(" ...");
        Logger::logFormatted<TEST>(4, "$: '$'", entry.first, value);
    }
}

bool is_running_inside_VM()
{
    // Lower-casing first accepts any mix of cases, and "on" counts as well, which is why isEnv is
    // not used.
    const QString v = getEnv(QStringLiteral("ORVVM")).toLower();
    return v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("on");
}

// Limits the wanted number to the hardware and never returns 0: wanted 0 gives 1, and wanted 16 on
// 8 threads gives 8.
unsigned int count_hardware_threads(unsigned int wanted)
{
    const unsigned int hardware = std::thread::hardware_concurrency();
    if (wanted <= hardware)
        return wanted == 0 ? 1 : wanted;
    Logger::logFormatted<DEBUG>(
        "Tools, str::count_hardware_threads, wanted_threads > cpu_threads, $ > $, set to:$", wanted,
        hardware, hardware);
    // hardware_concurrency may return 0 when the number is unknown; one thread is used then.
    return hardware == 0 ? 1 : hardware;
}

} // namespace orv
