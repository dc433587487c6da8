/*
 * Calculates MD5, SHA1 or SHA256 of a file in one of two ways. As a job, set_file_algo() or
 * set_file() prepares the hash and calc() then reads the file block by block, reporting progress
 * and obeying a stop flag that the caller shares with it. The static get_checksum() does
 * everything in one blocking call and returns a filled object. In both cases err decides whether
 * the text methods show the checksum or the name of the error.
 */
#include <orv/CheckSum.h>

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/QtToString.h>
#include <orv/XStringStream.h>

#include "HexText_p.h"

#include <QCryptographicHash>
#include <QFile>

namespace orv {

namespace {

// The fallback to MD5 concerns the job way only; get_checksum() turns down other values before it
// asks for a hash.
QCryptographicHash::Algorithm hashOf(CheckSum::ALGO algo)
{
    switch (algo) {
    case CheckSum::MD5:
        return QCryptographicHash::Md5;
    case CheckSum::SHA1:
        return QCryptographicHash::Sha1;
    case CheckSum::SHA256:
        return QCryptographicHash::Sha256;
    default:
        Logger::logFormatted<ERROR>("CheckSum::map_algo, algo ???? - set to MD5");
        return QCryptographicHash::Md5;
    }
}

QString hexOf(const QByteArray &bytes, bool separated)
{
    return detail::hexText(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(),
                           true, separated);
}

// The stop flag is looked at once a block, so this size also sets how soon calc() reacts to it.
const qint64 kBlock = 65536;

} // namespace

// One flag for all objects. Besides logging, it makes calc() sleep at every new tenth of progress,
// so timings taken with it are longer.
XAtomic<bool> CheckSum::atomicFlagDebug(false);

CheckSum::CheckSum()
{
    timeStart = timeEnd = getMicroseconds();
}

CheckSum::CheckSum(const QFileInfo &f, ALGO a)
    : CheckSum()
{
    set_file_algo(f, a);
}

// pHash is not taken over: two objects holding the same pointer would both delete it.
CheckSum::CheckSum(const CheckSum &o)
    : timeStart(o.timeStart)
    , timeEnd(o.timeEnd)
    , file(o.file)
    , algo(o.algo)
    , checksum(o.checksum)
    , err(o.err)
    , errText(o.errText)
{ }

// The target gives up its own hash and gets the settings and the result only. Before calc() can
// run on it, set_file() or set_file_algo() must make a new hash. Without the self-test an object
// assigned to itself would lose its hash.
CheckSum &CheckSum::operator=(const CheckSum &o)
{
    if (this != &o) {
        delete pHash;
        pHash = nullptr;
        timeStart = o.timeStart;
        timeEnd = o.timeEnd;
        file = o.file;
        algo = o.algo;
        checksum = o.checksum;
        err = o.err;
        errText = o.errText;
    }
    return *this;
}

CheckSum::~CheckSum()
{
    delete pHash;
}

// Keeps the algorithm chosen earlier and prepares the hash for another file.
void CheckSum::set_file(const QFileInfo &f)
{
    file = f;
    if (pHash) {
        delete pHash;
        pHash = nullptr;
        // A job that was prepared but not calculated is not replaced. Its hash is gone after this
        // call, so calc() would end with ALGO_NO_DEFINED until a further call prepares the job
        // again.
        if (err == STILL_CALCULATING) {
            Logger::logFormatted<ERROR>("CheckSum::set_file_algo, <<<$>>> err == ERR::UNFINIHED",
                                        qt::toString(file));
            return;
        }
    }
    if (algo == NOT_DEFINED) {
        Logger::logFormatted<ERROR>("CheckSum::set_file, algo == ALGO::NOT_DEFINED");
        return;
    }
    pHash = new QCryptographicHash(hashOf(algo));
    err = STILL_CALCULATING;
    timeStart = getMicroseconds();
}

void CheckSum::set_file_algo(const QFileInfo &f, ALGO a)
{
    if (pHash) {
        delete pHash;
        pHash = nullptr;
        if (err == STILL_CALCULATING) {
            Logger::logFormatted<ERROR>("CheckSum::set_file_algo, <<<$>>> err == ERR::UNFINIHED",
                                        qt::toString(f));
            return;
        }
    }
    pHash = new QCryptographicHash(hashOf(a));
    err = STILL_CALCULATING;
    timeStart = getMicroseconds();
    file = f;
    algo = a;
}

// Needed before calc() is run again on the same job: it empties the hash of the data added so far
// and clears an error such as CANCELLED, which calc() would refuse.
void CheckSum::reset()
{
    err = NO_ERROR;
    if (pHash)
        pHash->reset();
}

// The caller sets run to true beforehand and may set it to false from another thread to cancel.
// Every way out sets it to false, so it also signals the end. percent becomes -1 when reading
// fails or the job is cancelled.
void CheckSum::calc(XAtomic<bool> &run, XAtomic<int> &percent)
{
    if (!pHash) {
        Logger::logFormatted<ERROR>("CheckSum::calc, pHash == nullptr");
        err = ALGO_NO_DEFINED;
        run = false;
        return;
    }
    percent = 0;
    timeStart = timeEnd = getMicroseconds();
    // NO_ERROR is let through as well, since reset() leaves that state behind.
    if (err != NO_ERROR && err != STILL_CALCULATING) {
        Logger::logFormatted<DEBUG>("CheckSum::calc, err != ERR::STILL_CALCULATING, err:$",
                                    err_to_string(err));
        run = false;
        return;
    }
    // Read in blocks rather than mapped: a file shortened meanwhile only ends the read early.
    QFile f(file.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) {
        Logger::logFormatted<ERROR>("CheckSum::calc, problems mapping file");
        err = FILE_OPEN;
        run = false;
        timeEnd = getMicroseconds();
        return;
    }
    // The length is fixed here: what is appended to the file later is not hashed. An empty file
    // skips the loop and gets the checksum of no data, with percent at 100.
    const quint64 len = quint64(qMax<qint64>(0, f.size()));
    if (atomicFlagDebug)
        Logger::logFormatted<DEBUG>("CheckSum::calc, <<<$>>>, algo:$, len:$", qt::toString(file),
                                    algo_as_string(), format1000((long long)len));
    QByteArray block(int(kBlock), Qt::Uninitialized);
    quint64 pos = 0;
    quint64 blocks = 0;
    int lastStep = 0;
    bool failed = false;
    while (run && pos < len) {
        const qint64 want = qint64(qMin<quint64>(quint64(kBlock), len - pos));
        const qint64 got = f.read(block.data(), want);
        // No data before len is reached means a read error or a file that has become shorter.
        // Either way there is no checksum, and err becomes CALCULATION.
        if (got <= 0) {
            failed = true;
            break;
        }
        pHash->addData(block.constData(), int(got));
        pos += quint64(got);
        // A file of 200000 bytes takes three full blocks and one of 3392 bytes, so percent goes
        // 32, 65, 98, 100.
        percent = int(double(pos) / double(len) * 100.0);
        ++blocks;
        if (atomicFlagDebug && percent / 10 != lastStep) {
            lastStep = percent / 10;
            Logger::logFormatted<DEBUG>(4, "CheckSum::calc, step:$", lastStep);
            xSleep(200);
        }
    }
    if (failed) {
        Logger::logFormatted<ERROR>("CheckSum::calc, problems with CRC <<<$>>>",
                                    file.absoluteFilePath());
        err = CALCULATION;
        percent = -1;
    } else if (run) {
        checksum = pHash->result();
        percent = 100;
        err = NO_ERROR;
    } else {
        Logger::logFormatted<DEBUG>("CheckSum::calc, cancelled, percent == -1");
        percent = -1;
        err = CANCELLED;
    }
    if (atomicFlagDebug) {
        Logger::logFormatted<DEBUG>("CheckSum::calc, atomicRun:$", bool(run));
        Logger::logFormatted<DEBUG>("CheckSum::calc, countBlocks:$", blocks);
        Logger::logFormatted<DEBUG>("CheckSum::calc, crc:$", toString(true));
    }
    run = false;
    timeEnd = getMicroseconds();
    if (atomicFlagDebug)
        Logger::logFormatted<DEBUG>("CheckSum::~calc, err:$", err_to_string(err));
}

QString CheckSum::algo_to_string(ALGO a)
{
    switch (a) {
    case NOT_DEFINED:
        return QStringLiteral("NOT_DEFINED");
    case MD5:
        return QStringLiteral("MD5");
    case SHA1:
        return QStringLiteral("SHA1");
    case SHA256:
        return QStringLiteral("SHA256");
    }
    return QStringLiteral("unknown-algo");
}

QString CheckSum::err_to_string(ERR e)
{
    switch (e) {
    case NO_ERROR:
        return QStringLiteral("NO_ERROR");
    case ALGO_NO_DEFINED:
        return QStringLiteral("ALGO_NO_DEFINED");
    case STILL_CALCULATING:
        return QStringLiteral("STILL_CALCULATING");
    case CANCELLED:
        return QStringLiteral("CANCELLED");
    case FILE_NOT_EXIST:
        return QStringLiteral("FILE_NOT_EXIST");
    case FILE_OPEN:
        return QStringLiteral("FILE_OPEN");
    case CALCULATION:
        return QStringLiteral("CALCULATION");
    }
    return QStringLiteral("unknown-err");
}

// Callers get either the hex digits or a text such as "err:CANCELLED", never an empty string for a
// failed job.
QString CheckSum::toString(bool separated) const
{
    if (err == NO_ERROR && algo != NOT_DEFINED)
        return hexOf(checksum, separated);
    return xprintF("err:$", err_to_string(err));
}

QString CheckSum::toStringFull(bool separated) const
{
    if (err == NO_ERROR && algo != NOT_DEFINED)
        return algo_as_string()
            + xprintF(" [$] = {$} in $ sec", checksum.size(), hexOf(checksum, separated),
                      formatMicrosecond_as_Sec(get_elapsed_time()));
    return xprintF("err:$", err_to_string(err));
}

CheckSum CheckSum::get_checksum(const QFileInfo &f, ALGO a)
{
    return get_checksum(f.absoluteFilePath(), a);
}

// The outcome is told by err and errText of the returned object. timeStart comes from the
// constructor, and timeEnd moves on only on success, so a failed job shows no elapsed time.
CheckSum CheckSum::get_checksum(const QString &path, ALGO a)
{
    CheckSum job;
    job.file = QFileInfo(path);
    job.algo = a;
    if (a != MD5 && a != SHA1 && a != SHA256) {
        job.errText = QStringLiteral("ALGO-NOT-SUPPORTED");
        job.err = ALGO_NO_DEFINED;
        return job;
    }
    QCryptographicHash hash(hashOf(a));
    QFile f(path);
    if (!f.exists()) {
        job.err = FILE_NOT_EXIST;
        job.errText = QStringLiteral("file-not-exists");
        Logger::logFormatted<ERROR>("CheckSum::get_checksum, problems with File <<<$>>> exist ?",
                                    path);
        return job;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        job.err = FILE_OPEN;
        job.errText = QStringLiteral("file-open-error");
        Logger::logFormatted<ERROR>("CheckSum::get_checksum, problems with open <<<$>>>", path);
        return job;
    }
    // Qt reads the open device to its end here, so this way has neither progress nor cancelling.
    if (!hash.addData(&f)) {
        job.err = CALCULATION;
        job.errText = QStringLiteral("checksum-calc-error");
        Logger::logFormatted<ERROR>("CheckSum::get_checksum, problems with CRC <<<$>>>", path);
        return job;
    }
    job.checksum = hash.result();
    job.timeEnd = getMicroseconds();
    return job;
}

} // namespace orv
