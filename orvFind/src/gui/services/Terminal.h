#pragma once

#include <QFileInfo>
#include <QString>

// A terminal window in a folder of the user's choice.
class Terminal
{
public:
    // In the folder, or in the folder that holds the file.
    static void open_here(const QFileInfo &file);
};

// Starts the terminal program with the folder as its working directory; the folder is never part
// of a command line. Returns at once: the start and a failure are logged when they happen.
void open_terminal_windows(const QString &path);
