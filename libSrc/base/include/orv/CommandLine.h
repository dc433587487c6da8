/*
 * Holds a parsed program call as text and converts values on request. One of the from functions or
 * the setters fill the items, the typed getters look a key up and take a default from the caller,
 * and the toString functions turn the line back into text. Separately, a caller can register
 * required and optional keys, which the key check and the usage example work with.
 */
#pragma once

#include <orv/base_export.h>

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class QUrl;

namespace orv {

// One key of a command line (without its leading "--") and its value text.
struct ORV_BASE_EXPORT CommandLineItem
{
    QString key;
    QString value;

    CommandLineItem() = default;
    CommandLineItem(const QString &k, const QString &v)
        : key(k)
        , value(v)
    { }
};

// A program invocation: program, command and "--" keys with text values. Filled from main's
// arguments, from one text line or from a URL query; keys are case-sensitive.
class ORV_BASE_EXPORT CommandLine
{
public:
    // Plain choices rather than bits: FORMAT_ALL is 0, so it can't be tested with &.
    enum FORMAT_STR { FORMAT_ALL = 0, FORMAT_COMMAND = 1, FORMAT_KEYS = 2 };

    CommandLine();
    // The declared virtual destructor would suppress the implicit moves, so copies and moves are
    // all defaulted by name.
    CommandLine(const CommandLine &) = default;
    CommandLine(CommandLine &&) = default;
    CommandLine &operator=(const CommandLine &) = default;
    CommandLine &operator=(CommandLine &&) = default;
    virtual ~CommandLine();

    void fromMain(int argc, char **argv);
    bool fromString(const QString &text);
    bool fromURL(const QString &url);
    bool fromURL(const QUrl &url);
    void setProgram(const QString &p) { program = p; }
    void setCommand(const QString &c) { command = c; }

    void addMustHaveKeys(const QString &keys);
    void addOptionalKeys(const QString &keys);
    // Register the required keys with addMustHaveKeys before this call, since they are kept apart
    // from the parsed items.
    bool checkKeys();
    QString getFirstMissingKey() const;
    QString buildCommandLineExample(bool withOptional) const;
    int showExample(const QString &exampleArgs, const QString &description);

    QString getProgram() const { return program; }
    QString getCommand() const { return command; }
    bool hasCommand() const { return !command.isEmpty(); }
    QString getProgramName() const;
    bool hasKey(const QString &key) const;
    // Unlike operator[] of std::map, this tells whether the key is present and never inserts it.
    bool operator[](const QString &key) const { return hasKey(key); }

    QString getString(const QString &key, QString def) const;
    QString getStringExt(const QString &key, const QString &def) const;
    bool isString(const QString &key, const QString &text) const;
    bool getBool(const QString &key, bool def) const;
    // Gives the key's boolean value, not whether its text is a valid boolean.
    bool isBool(const QString &key, bool def) const { return getBool(key, def); }
    int getInt(const QString &key, int def) const;
    unsigned int getUInt(const QString &key, unsigned int def) const;
    unsigned long long getULong(const QString &key, unsigned long long def) const;
    float getFloat(const QString &key, float def) const;
    double getDouble(const QString &key, double def) const;
    QFileInfo getFile(const QString &key, const QFileInfo &def) const;
    // Returned by value, so changing the vector leaves this line as it was.
    std::vector<CommandLineItem> getItems() const;

    void setString(const QString &key, const QString &value);
    void setBool(const QString &key, bool value);
    void setChar(const QString &key, char value);
    void setShort(const QString &key, short value);
    void setInt(const QString &key, int value);
    void setLONG(const QString &key, long long value);
    void setFloat(const QString &key, float value);
    void setDouble(const QString &key, double value);

    QString toString(FORMAT_STR format) const;
    QString toStringURL(FORMAT_STR format) const;
    void showParsedArgs(int indent) const;

    // The process's main command line (the first kernel's); an empty line before any kernel.
    static CommandLine &getCMD();
    static CommandLine *cmdMain;

protected:
    QString getArgument(const QString &key) const;

    QString program;
    QString command;
    // Sorted by key, so the order in which keys were typed is not kept here, and a key has at most
    // one entry. "Port" and "port" are two entries.
    std::map<QString, CommandLineItem> items;
    QStringList mustHaveKeys;
    QStringList optionalKeys;
};

} // namespace orv
