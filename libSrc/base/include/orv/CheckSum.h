#pragma once

#include <orv/XAtomic.h>
#include <orv/base_export.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>

class QCryptographicHash;

namespace orv {

// One digest (MD5, SHA-1 or SHA-256) of one file: prepared on one thread, computed by calc on a
// worker that reports progress and honours a cancel through the caller's atomics.
class ORV_BASE_EXPORT CheckSum
{
public:
    enum ALGO : quint32 {
        NOT_DEFINED = 0,
        MD5 = 1,
        SHA1 = 2,
        SHA256 = 3,
    };
    enum ERR : quint32 {
        NO_ERROR = 0,
        ALGO_NO_DEFINED = 1,
        STILL_CALCULATING = 2,
        CANCELLED = 3,
        FILE_NOT_EXIST = 4,
        FILE_OPEN = 5,
        CALCULATION = 6,
    };

    CheckSum();
    CheckSum(const QFileInfo &file, ALGO algo);
    // A copy never shares the hash object and starts without one.
    CheckSum(const CheckSum &o);
    CheckSum &operator=(const CheckSum &o);
    virtual ~CheckSum();

    void set_file(const QFileInfo &file);
    void set_file_algo(const QFileInfo &file, ALGO algo);
    void set_algo(ALGO a) { algo = a; }
    void reset();
    // The caller sets run before it starts the calculation and clears it to cancel; calc clears it
    // when it returns.
    void calc(XAtomic<bool> &run, XAtomic<int> &percent);

    ALGO get_algo() const { return algo; }
    ERR get_error() const { return err; }
    bool is_error(ERR e) const { return err == e; }
    bool is_cancelled() const { return err == CANCELLED; }
    QFileInfo get_file() const { return file; }
    QByteArray get_checksum() const { return checksum; }
    quint64 get_elapsed_time() const { return timeEnd - timeStart; }
    bool isValid() const { return err == NO_ERROR && algo != NOT_DEFINED; }
    explicit operator bool() const { return isValid(); }

    QString algo_as_string() const { return algo_to_string(algo); }
    static QString algo_to_string(ALGO a);
    static QString err_to_string(ERR e);
    QString toString(bool separated) const;
    QString toStringFull(bool separated) const;

    static CheckSum get_checksum(const QString &path, ALGO algo);
    static CheckSum get_checksum(const QFileInfo &file, ALGO algo);

    static void setDebug(bool on) { atomicFlagDebug = on; }
    static bool isDebug() { return atomicFlagDebug; }
    static XAtomic<bool> atomicFlagDebug;

    quint64 timeStart = 0;
    quint64 timeEnd = 0;
    QCryptographicHash *pHash = nullptr;
    QFileInfo file;
    ALGO algo = NOT_DEFINED;
    QByteArray checksum;
    ERR err = NO_ERROR;
    QString errText;
};

} // namespace orv
