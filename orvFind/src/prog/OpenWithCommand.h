#pragma once

#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <map>

namespace orv {
struct Replacer;
}

namespace orvFinder {

class OpenWith;

// What one run of an application starts: program, arguments, extra environment and working
// folder, built from the record's texts for one target file.
//
// File names come from outside, so they never change the shape of a command: the argument text
// is split into words first, as a POSIX shell splits a command line but without expanding
// anything (ShellWords), and each word is filled on its own, once; the program is filled as one
// text; of the environment text only the values are filled. For a shell program ("sh -c script")
// every reference in the script becomes a positional parameter whose value travels as an
// argument of its own, so no name is ever read as shell code.
struct OpenWithCommand
{
    QString program;
    QStringList arguments;
    std::map<QString, QString> environment;
    QString workingDir;

    static OpenWithCommand build(const OpenWith &ow, const QFileInfo &file);

    // Whether the program text (as written, unfilled) names a POSIX shell by its base name.
    static bool is_shell(const QString &program);
    // The script with each reference that resolves replaced by the positional parameter
    // "${n}" (n counting from firstNumber), quoted for the place it stands in; the filled
    // values are appended to values in the same order. References that resolve to nothing stay.
    static QString to_positional(const QString &script, const orv::Replacer &replacer,
                                 int firstNumber, QStringList &values);

    // The process environment plus the record's pairs.
    QProcessEnvironment processEnvironment() const;
    // The same run inside a terminal window (the user's $TERMINAL, else x-terminal-emulator);
    // keepOpen leaves an interactive shell running after the program ends.
    OpenWithCommand in_terminal(bool keepOpen) const;
    QString toString() const;
};

} // namespace orvFinder
