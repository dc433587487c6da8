/*
 * Turns numbers into display text and reads byte sizes back from text. The formatters work on
 * plain values and share no state; where digits are grouped or rounded, the work is done on an
 * unsigned magnitude and the sign is added separately. In the other direction get_bytes_number
 * splits a text into number and unit, and a successful result passes through wholeBytes, which is
 * the one place that reports success. The dot in format1000 and the comma in formatPercent are
 * fixed and do not follow the system locale.
 */
#include <orv/NumberFormat.h>

#include <orv/Logger.h>
#include <orv/XStringStream.h>

#include <QDateTime>
#include <QFileInfo>

#include <cmath>
#include <locale>
#include <sstream>

namespace orv {

namespace {

unsigned long long magnitude(long long value)
{
    // Negating in unsigned arithmetic also covers the smallest long long.
    return value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                     : static_cast<unsigned long long>(value);
}

} // namespace

// The digits come from the magnitude, so the minus sign never takes part in the grouping. A dot
// goes before a digit when a multiple of three digits is still to come: -1234567 gets dots at i =
// 1 and i = 4 and becomes "-1.234.567".
QString format1000(long long value)
{
    const QString digits = QString::number(magnitude(value));
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0)
        text += QLatin1Char('-');
    for (int i = 0; i < digits.size(); ++i) {
        const int fromRight = digits.size() - i;
        if (i > 0 && fromRight % 3 == 0)
            text += QLatin1Char('.');
        text += digits.at(i);
    }
    return text;
}

namespace {

// Two decimals in the largest of three units that the value exceeds (the smallest otherwise).
QString inUnits(double bytes, double unit, const char *small, const char *middle, const char *large)
{
    // The comparison is strict, so exactly 1000000 bytes with unit 1000 still prints as "1000.00
    // KB". Small values are not shown in bytes: 500 gives "0.50 KB".
    if (bytes > unit * unit * unit)
        return prf("%2.2f %s", bytes / (unit * unit * unit), large);
    if (bytes > unit * unit)
        return prf("%2.2f %s", bytes / (unit * unit), middle);
    return prf("%2.2f %s", bytes / unit, small);
}

} // namespace

QString formatBytes(double bytes)
{
    return inUnits(bytes, 1000.0, "KB", "MB", "GB");
}

QString formatBytesMiB(double bytes)
{
    return inUnits(bytes, 1024.0, "KiB", "MiB", "GiB");
}

QString formatFillZero(unsigned int width, long long value)
{
    // The format is built first because the width is part of it: width 5 gives "%05lld", and 42
    // then prints as "00042". A minus sign counts towards the width, so -42 gives "-0042".
    const QString format = xprintF("%0$lld", width);
    return QString::asprintf(format.toLatin1().constData(), value);
}

// Numbers from zero upwards carry an explicit plus, so 1.5 gives "+1.50" and 0 gives "+0.00".
QString formatFloat(float value)
{
    if (value < 0)
        return prf("%.2f", double(value));
    // -0.0 is not negative, but printf would still print its sign behind the plus.
    return prf("+%.2f", value == 0 ? 0.0 : double(value));
}

QString formatFloatAsDouble(double value, int precision)
{
    std::ostringstream out;
    // The classic locale keeps the decimal point a dot whatever global locale the program has set.
    out.imbue(std::locale::classic());
    // Without a fixed notation flag, the precision counts significant digits, not decimals: with
    // 3, the value 3.14159 gives "3.14" and 1234567 gives "1.23e+06".
    out.precision(precision);
    out << value;
    return QString::fromStdString(out.str());
}

QString formatPercent(double value, unsigned int precision)
{
    if (precision > 6) {
        Logger::logFormatted<WARNING>("::formatPercent, precision > 6, reduced to 6!");
        precision = 6;
    }
    unsigned long long scale = 1;
    for (unsigned i = 0; i < precision; ++i)
        scale *= 10;
    // Rounding happens before the split into whole and fraction, so a carry reaches the whole
    // part: 9.996 with two decimals becomes 1000, then whole 10 and rest 0, printed as "10,00".
    const double rounded = std::round(std::fabs(value) * double(scale));
    // A share of nothing (infinity, NaN) or a huge value has no 64-bit integer form.
    if (!(rounded < 18446744073709551616.0)) {
        // NaN arrives here too, because it fails every comparison and the condition is negated.
        // Casting such values to an integer would be undefined.
        QString text = prf("%.*f", int(precision), value);
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    const unsigned long long scaled = static_cast<unsigned long long>(rounded);
    const unsigned long long whole = scaled / scale;
    // The minus is dropped when the value rounds to zero, so -0.001 with two decimals gives
    // "00,00".
    QString text = value < 0 && scaled != 0 ? QStringLiteral("-") : QString();
    text += prf("%02llu,", whole);
    // The rest needs its leading zeros: 5.05 with two decimals leaves a rest of 5, which has to
    // appear as "05".
    if (precision > 0)
        text += QStringLiteral("%1").arg(scaled % scale, int(precision), 10, QLatin1Char('0'));
    return text;
}

// Prints seconds, milliseconds and microseconds as three groups: 1234567 gives "1,234.567". The
// padding keeps small parts in their place, so 5 gives "0,000.005".
QString formatMicrosecond_as_Sec(unsigned long long us)
{
    const unsigned long long rest = us % 1000000ULL;
    return prf("%llu,%03llu.%03llu", us / 1000000ULL, rest / 1000ULL, rest % 1000ULL);
}

QString formatMillisecond_as_Sec(unsigned long long ms)
{
    return formatMicrosecond_as_Sec(ms * 1000ULL);
}

// Counts by dividing by ten until nothing is left: 120 takes three steps. Zero gives 0, because
// the loop does not run.
unsigned int countDigits(unsigned long long value)
{
    unsigned int n = 0;
    for (; value != 0; value /= 10)
        ++n;
    return n;
}

// The sign is not counted, so -120 gives 3.
unsigned int countDigits(long long value)
{
    return countDigits(magnitude(value));
}

// Raises the digits at the end of the text by one and keeps what stands before them. Leading zeros
// of the run are lost: "img009" becomes "img10". A text that does not end in an ASCII digit gets a
// "0" appended.
QString createNextNumberString(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("0");
    auto isDigit = [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    };
    if (!isDigit(text.back()))
        return xprintF("$0", text);
    int start = text.size();
    while (start > 0 && isDigit(text.at(start - 1)))
        --start;
    // Add one to the digit run as a decimal text, so runs of any length work.
    QString number = text.mid(start);
    // Carries from right to left: each 9 turns into 0, and the first other digit is raised and
    // ends the loop. If i drops below zero, the run was all nines and needs a leading 1, as in
    // "99" to "100".
    int i = number.size() - 1;
    for (; i >= 0; --i) {
        if (number.at(i) == QLatin1Char('9')) {
            number[i] = QLatin1Char('0');
        } else {
            number[i] = QChar(number.at(i).unicode() + 1);
            break;
        }
    }
    if (i < 0)
        number.prepend(QLatin1Char('1'));
    int zeros = 0;
    while (zeros < number.size() - 1 && number.at(zeros) == QLatin1Char('0'))
        ++zeros;
    return xprintF("$$", text.left(start), number.mid(zeros));
}

namespace {

// Returns 0 so that callers can log and leave in one statement; the success flag is left
// untouched.
unsigned long long notValid(const QString &text)
{
    Logger::logFormatted<ERROR>("orv::get_bytes_number, '$' is not a valid bytes size_range number",
                                text);
    return 0;
}

// Fraction cut off; negative and out-of-range values cannot be byte counts.
unsigned long long wholeBytes(double value, const QString &text, bool &read)
{
    if (!(value >= 0) || value >= 18446744073709551616.0)
        return notValid(text);
    read = true;
    return static_cast<unsigned long long>(value);
}

} // namespace

unsigned long long get_bytes_number(const QString &text, bool *readable)
{
    bool dummy = false;
    bool &read = readable ? *readable : dummy;
    // Cleared before the checks, so each early return counts as a failure. The flag is how a
    // caller tells a real "0" from unreadable text.
    read = false;
    if (text.length() > 30) {
        Logger::logFormatted<ERROR>("orv::get_bytes_number, sNum.length > 30, $ > 30, ",
                                    text.length());
        return 0;
    }
    bool ok = false;
    // A plain number is tried first, which also accepts forms such as "1.5e3". Only text that
    // fails here is searched for a unit.
    const double plain = text.toDouble(&ok);
    if (ok)
        return wholeBytes(plain, text, read);

    // "1,5 KB" becomes "1.5 kb", is split into 1.5 and "kb", and yields 1500. The units are powers
    // of 1000.
    const QString lower = text.toLower().replace(QLatin1Char(','), QLatin1Char('.'));
    int end = 0;
    auto numberChar = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
    };
    while (end < lower.size() && numberChar(lower.at(end)))
        ++end;
    if (end == 0)
        return notValid(text);
    const double number = lower.left(end).toDouble(&ok);
    if (!ok)
        return 0;
    const QString unit = lower.mid(end).trimmed();
    if (unit.isEmpty())
        return wholeBytes(number, text, read);
    double factor = 0;
    if (unit == QLatin1String("kb"))
        factor = 1e3;
    else if (unit == QLatin1String("mb"))
        factor = 1e6;
    else if (unit == QLatin1String("gb"))
        factor = 1e9;
    else if (unit == QLatin1String("tb"))
        factor = 1e12;
    else if (unit == QLatin1String("pb"))
        factor = 1e15;
    else {
        Logger::logFormatted<DEBUG>("orv::get_bytes_number,  unknown symbol <<<$>>>", unit);
        return 0;
    }
    return wholeBytes(number * factor, text, read);
}

QString pointerString(const void *p)
{
    return QString::asprintf("%p", p);
}

unsigned long long get_timestamp_micro_sec(const QFileInfo &file)
{
    return static_cast<unsigned long long>(file.lastModified().toMSecsSinceEpoch());
}

QString get_timestamp_string(const QFileInfo &file, const QString &format)
{
    return file.lastModified().toString(format);
}

} // namespace orv
