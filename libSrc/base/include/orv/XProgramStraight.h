#pragma once

#include <orv/CommandLine.h>
#include <orv/XRecord.h>
#include <orv/base_export.h>

#include <QString>

namespace orv {

class XProcess;

// A program to start: its command line, the environment variables for it and a working folder.
class ORV_BASE_EXPORT XProgramStraight
{
public:
    XProgramStraight();
    XProgramStraight(const XProgramStraight &) = default;
    XProgramStraight(XProgramStraight &&) = default;
    XProgramStraight &operator=(const XProgramStraight &) = default;
    XProgramStraight &operator=(XProgramStraight &&) = default;
    virtual ~XProgramStraight();

    CommandLine getCmd() const { return cmd; }
    void setCmd(const CommandLine &c) { cmd = c; }
    XRecord getRecEnv() const { return recEnv; }
    void setRecEnv(const XRecord &r) { recEnv = r; }
    QString getWorkPath() const { return workPath; }
    void setWorkPath(const QString &p) { workPath = p; }
    bool hasValidWorkPath() const;

    // Starts the program as a child that logs its state and deletes itself once it has ended
    // (through the event loop of the calling thread). A child that never started stays the
    // caller's to delete.
    XProcess *startProgram();
    // Replaces the running process with a new start of this program; false when that failed.
    bool reStartProgram();
    void show(unsigned indent);

private:
    CommandLine cmd;
    XRecord recEnv;
    QString workPath;
};

} // namespace orv
