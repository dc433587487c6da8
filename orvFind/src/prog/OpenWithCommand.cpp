/*
 * Turns a record and a target file into the program, argument list, environment and folder of one
 * run. The argument text is split into words before file values are filled in, so a space or quote
 * in a file name cannot create new words. For a shell with a script option, the values are taken
 * out of the script and passed as extra arguments that the script refers to by number. The
 * resulting command can then be wrapped to run in a terminal, which keeps its words separate as
 * well.
 */
#include "prog/OpenWithCommand.h"

#include "prog/OpenWith.h"
#include "prog/ShellWords.h"

#include <orv/Logger.h>
#include <orv/Platform.h>
#include <orv/Replacer.h>
#include <orv/XArgs.h>
#include <orv/XStringStream.h>

#include <QDir>
#include <QRegularExpression>

using namespace orv;

namespace orvFinder {

namespace {

// "-c" and bundles such as "-ec": the next argument is the script.
bool isScriptOption(const QString &arg)
{
    static const QRegularExpression option(QStringLiteral("^-[A-Za-z]*c[A-Za-z]*$"));
    return option.match(arg).hasMatch();
}

// For number 3 this gives "${3}" with its double quotes outside any quoting and bare ${3} inside
// double quotes. Inside single quotes, where the shell expands nothing, it closes them, adds the
// double-quoted reference and opens them again: '"${3}"'. The braces matter from 10 on, since a
// shell reads $10 as $1 followed by 0.
QString positional(int number, QChar context)
{
    const QString ref = QStringLiteral("${%1}").arg(number);
    if (context == QLatin1Char('"'))
        return ref;
    if (context == QLatin1Char('\''))
        return QLatin1String("'\"") + ref + QLatin1String("\"'");
    return QLatin1Char('"') + ref + QLatin1Char('"');
}

} // namespace

bool OpenWithCommand::is_shell(const QString &program)
{
    static const QStringList shells {"sh", "bash", "dash", "zsh", "ksh"};
    return shells.contains(QFileInfo(program.trimmed()).fileName());
}

QString OpenWithCommand::to_positional(const QString &script, const Replacer &replacer,
                                       int firstNumber, QStringList &values)
{
    QString out;
    out.reserve(script.size() + 16);
    // The quoting the shell is in at each character: 0 none, '\'' or '"'.
    QChar context;
    int number = firstNumber;
    const int n = script.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('$') && i + 1 < n && script.at(i + 1) == QLatin1Char('(')) {
            const int close = script.indexOf(QLatin1Char(')'), i + 2);
            if (close > 0) {
                const QString ref = script.mid(i, close - i + 1);
                const QString value = replacer.replace(ref);
                // An unchanged text means the replacer does not know the reference, and no number
                // is used up for it.
                if (value != ref) {
                    out += positional(number++, context);
                    values.append(value);
                    i = close;
                    continue;
                }
            }
            // Not ours: the shell reads it (a command substitution); scan on inside it.
            out += c;
            continue;
        }
        out += c;
        // Tested before the backslash, which is an ordinary character inside single quotes; there
        // just the closing quote has a meaning.
        if (context == QLatin1Char('\'')) {
            if (c == QLatin1Char('\''))
                context = QChar();
        } else if (c == QLatin1Char('\\') && i + 1 < n) {
            // Copies the escaped character together with its backslash, so \" does not change the
            // context and the $ of \$( does not start a reference.
            out += script.at(++i);
        } else if (context == QLatin1Char('"')) {
            if (c == QLatin1Char('"'))
                context = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            context = c;
        }
    }
    return out;
}

OpenWithCommand OpenWithCommand::build(const OpenWith &ow, const QFileInfo &file)
{
    const Replacer replacer(file);
    OpenWithCommand cmd;
    cmd.program = replacer.replace(ow.program);

    const bool shell = is_shell(ow.program);
    bool closed = true;
    const QStringList tokens = ShellWords::split(ow.arguments, &closed);
    if (!closed)
        Logger::logFormatted<WARNING>(
            "OpenWithCommand::build, '$': a quote of the arguments is not closed, it runs to the "
            "end",
            ow.name);
    int script = -1;
    if (shell) {
        // The first script option counts. One that is the last word has no script after it, and
        // the words are then filled like those of any other program.
        for (int i = 0; i + 1 < tokens.size(); ++i) {
            if (isScriptOption(tokens.at(i))) {
                script = i + 1;
                break;
            }
        }
    }
    if (script < 0) {
        cmd.arguments = replacer.replaceArguments(tokens);
    } else {
        // The words after the script are the shell's $0, $1, ...; the file values follow them.
        QStringList after = replacer.replaceArguments(tokens.mid(script + 1));
        QStringList values;
        const QString body =
            to_positional(tokens.at(script), replacer, after.isEmpty() ? 1 : after.size(), values);
        // The shell takes the first word after the script as $0. Without this one the first value
        // would land there and ${1} would name the second.
        if (after.isEmpty() && !values.isEmpty())
            after.append(QFileInfo(ow.program.trimmed()).fileName());
        cmd.arguments = replacer.replaceArguments(tokens.mid(0, script));
        cmd.arguments << body << after << values;
    }

    XArgs pairs;
    pairs.fromString(ow.env);
    for (const auto &[key, value] : pairs.getAttributes()) {
        if (!key.isEmpty())
            cmd.environment[key] = replacer.replace(value);
    }

    const QFileInfo dir(ow.working_dir);
    // A folder that is unset, or is no existing directory, gives way to the home folder.
    cmd.workingDir =
        !ow.working_dir.isEmpty() && dir.isDir() ? dir.absoluteFilePath() : QDir::homePath();
    return cmd;
}

QProcessEnvironment OpenWithCommand::processEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A pair of the record replaces an inherited variable of the same name.
    for (const auto &[key, value] : environment)
        env.insert(key, value);
    return env;
}

OpenWithCommand OpenWithCommand::in_terminal(bool keepOpen) const
{
    // The copy carries environment and working folder over to the terminal; program and arguments
    // are rebuilt below.
    OpenWithCommand cmd = *this;
    cmd.program = terminalProgram();
    cmd.arguments = QStringList {QStringLiteral("-e")};
    // For program p with argument a, the words become -e sh -c script sh p a. The last sh is $0
    // and "$@" expands to p and a as two words, whatever spaces they contain. Then exec replaces
    // this shell by the one in $SHELL, or by sh when that is unset or empty.
    if (keepOpen) {
        // The program's words stay separate: the shell only runs them, then stays for the user.
        cmd.arguments << QStringLiteral("sh") << QStringLiteral("-c")
                      << QStringLiteral("\"$@\"; exec \"${SHELL:-sh}\"") << QStringLiteral("sh");
    }
    cmd.arguments << program << arguments;
    return cmd;
}

QString OpenWithCommand::toString() const
{
    return xprintF("program:'$', arguments:'$', folder:'$'", program,
                   arguments.join(QLatin1String("' '")), workingDir);
}

} // namespace orvFinder
