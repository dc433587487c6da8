/*
 * Decides whether a file passes a search filter and renders that filter as text. A file has to
 * pass the size and time limits, the text suffix set and the name patterns, and a criterion that
 * is not set lets it through. setPattern fills two lists, one of wanted and one of excluded
 * patterns, which both the matching and the summary read. leftOutAsNotText runs the same tests as
 * match with the suffix test turned round. The content filter's summary is joined to the file
 * filter's at the end.
 */
#include <orv/XFileFilter.h>
#include <orv/XFilter.h>

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/QtToString.h>
#include <orv/WildCard.h>
#include <orv/XStringStream.h>
#include <orv/XTokenizer.h>

#include <QDateTime>

namespace orv {

namespace {

bool matchesPattern(const QFileInfo &file, const QString &pattern)
{
    // Patterns without a folder part name files, so "report*" can match.
    if (pattern.contains(QLatin1Char('/')))
        return pattern_match_wild_card(file.absoluteFilePath(), pattern);
    return pattern_match_wild_card(file.fileName(), pattern);
}

// An empty list gives false, so passesPatterns has to check for emptiness first where no patterns
// should mean no restriction.
bool matchesAny(const QFileInfo &file, const std::vector<QString> &list)
{
    for (const QString &p : list)
        if (matchesPattern(file, p))
            return true;
    return false;
}

QString dateOf(quint64 ms)
{
    // The cast back to signed restores times before 1970, which are negative milliseconds held in
    // an unsigned field.
    return qt::toString(QDateTime::fromMSecsSinceEpoch(qint64(ms)), false);
}

// Both one-sided tests keep their bound, so the summary says so.
QString boundOperator(XFileFilter::Area area)
{
    switch (area) {
    case XFileFilter::BEFORE:
        return QStringLiteral("<=");
    case XFileFilter::AFTER:
        return QStringLiteral(">=");
    default:
        return XFileFilter::area_to_String_operator(area);
    }
}

} // namespace

// Adds to the chosen list and never clears it, so patterns from several calls add up. Blank, comma
// and semicolon separate patterns, so one pattern cannot contain any of them.
void XFileFilter::setPattern(const QString &text, bool negative)
{
    if (text.isEmpty())
        return;
    const QString trimmed = text.trimmed();
    XTokenizer tokenizer(trimmed, QStringLiteral(" ,;"), false, false);
    std::vector<QString> &list = negative ? notPatterns : patterns;
    for (unsigned i = 0; i < tokenizer.size(); ++i) {
        const QString token = tokenizer.tokenAt(i).toString().trimmed();
        // An empty token must not get in: it would make the list non-empty, and passesPatterns
        // would then demand a match.
        if (!token.isEmpty())
            list.push_back(token);
    }
}

// Joins with a comma, one of the separators setPattern splits at, so the result can be given back
// to it.
QString XFileFilter::pattern(bool negative) const
{
    const std::vector<QString> &list = negative ? notPatterns : patterns;
    QString out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += list[i];
    }
    return out;
}

bool XFileFilter::isTextFile(const QFileInfo &file) const
{
    // The scan asks this of every file: an ASCII suffix (nearly all) is lower-cased into a buffer
    // the thread keeps, without the two strings QFileInfo::suffix and toLower would make.
    const QString path = file.filePath();
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // No suffix when there is no dot, when the last dot belongs to a folder ("/src.d/Makefile":
    // dot at 4, slash at 6) or when the name ends in the dot. A name such as ".profile" does count
    // as having the suffix "profile".
    if (dot < 0 || dot <= path.lastIndexOf(QLatin1Char('/')) || dot == path.size() - 1)
        return false;
    // Shared by successive calls on one thread, so the length is set anew each time and every
    // character is overwritten before the lookup. "a.CPP" becomes "cpp"; the set must therefore
    // hold lower-case suffixes without the dot.
    thread_local QString key;
    key.resize(path.size() - dot - 1);
    QChar *to = key.data();
    for (int i = dot + 1; i < path.size(); ++i) {
        const char16_t c = path.at(i).unicode();
        // Adding 32 lower-cases only A to Z, so a suffix with any other letter goes through Qt's
        // Unicode conversion instead. The half-filled key does no harm, as the next call rewrites
        // it.
        if (c >= 0x80) {
            const QString suffix = file.suffix().toLower();
            return !suffix.isEmpty() && textExtensions.count(suffix) > 0;
        }
        *to++ = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    return textExtensions.count(key) > 0;
}

bool XFileFilter::passesSizeAndTime(const QFileInfo &file) const
{
    if (sizeArea != NO_AREA) {
        // A negative size would turn into a huge unsigned number, so it is raised to 0 before the
        // cast.
        const quint64 size = quint64(qMax<qint64>(0, file.size()));
        switch (sizeArea) {
        // Bounds count as inside, as they do for times.
        case BEFORE:
            if (!(size <= size1))
                return false;
            break;
        case EQUAL:
            if (size != size1)
                return false;
            break;
        case BETWEEN:
            // With size1 = 100 and size2 = 200, sizes 100 and 200 pass while 99 and 201 fail.
            // Bounds given in the wrong order let nothing through. size2 matters in this case
            // only.
            if (size < size1 || size > size2)
                return false;
            break;
        case AFTER:
            if (!(size >= size1))
                return false;
            break;
        // MARK ends here and sets no limit.
        default:
            break;
        }
    }
    if (timeArea != NO_AREA) {
        // Signed, so that files from before 1970 compare as the earlier ones.
        const qint64 t = file.lastModified().toMSecsSinceEpoch();
        const qint64 t1 = qint64(time1);
        const qint64 t2 = qint64(time2);
        switch (timeArea) {
        case BEFORE:
            if (!(t <= t1))
                return false;
            break;
        case EQUAL:
            // Equal to the millisecond, not to the day or second.
            if (t != t1)
                return false;
            break;
        case BETWEEN:
            if (t < t1 || t > t2)
                return false;
            break;
        case AFTER:
            if (!(t >= t1)) {
                if (Logger::isRunning())
                    Logger::logFormatted<DEBUG>("negative");
                return false;
            }
            break;
        default:
            break;
        }
    }
    return true;
}

bool XFileFilter::passesPatterns(const QFileInfo &file) const
{
    // Exclusion wins: with "*.cpp" wanted and "test*" excluded, "test1.cpp" matches both and is
    // refused.
    if (!patterns.empty() && !matchesAny(file, patterns))
        return false;
    return notPatterns.empty() || !matchesAny(file, notPatterns);
}

bool XFileFilter::match(const QFileInfo &file) const
{
    return passesSizeAndTime(file) && (textExtensions.empty() || isTextFile(file))
        && passesPatterns(file);
}

// True only when the suffix test is the sole reason match refuses the file, so the two are never
// both true for an unchanged file.
bool XFileFilter::leftOutAsNotText(const QFileInfo &file) const
{
    // The cheap suffix test first: the others may ask the file system.
    return !textExtensions.empty() && !isTextFile(file) && passesSizeAndTime(file)
        && passesPatterns(file);
}

QString XFileFilter::toString() const
{
    QString out;
    if (!patterns.empty()) {
        out += QLatin1Char('{');
        for (const QString &p : patterns)
            out += p;
        out += QLatin1Char('}');
    }
    if (!notPatterns.empty()) {
        out += QStringLiteral("~{");
        for (const QString &p : notPatterns)
            out += p;
        out += QLatin1Char('}');
    }
    if (sizeArea != NO_AREA) {
        out += QStringLiteral("SIZE:{");
        // BETWEEN prints both bounds, even a 0, while the other areas print only bounds that are
        // not 0. AFTER with size1 = 500 gives "SIZE:{>= 500}".
        if (sizeArea == BETWEEN) {
            out += QStringLiteral(">= ") + format1000((long long)size1) + QStringLiteral(" & <=")
                + format1000((long long)size2);
        } else {
            out += boundOperator(sizeArea) + QLatin1Char(' ');
            if (size1 != 0)
                out += format1000((long long)size1);
            if (size2 != 0)
                out += QStringLiteral(", ") + format1000((long long)size2);
        }
        out += QLatin1Char('}');
    }
    if (timeArea != NO_AREA) {
        out += QStringLiteral("TIME:{");
        if (timeArea == BETWEEN) {
            out += QStringLiteral(">= ") + dateOf(time1) + QStringLiteral("  <= ") + dateOf(time2);
        } else {
            out += boundOperator(timeArea) + QLatin1Char(' ');
            if (time1 != 0)
                out += dateOf(time1);
            if (time2 != 0)
                out += QStringLiteral(", ") + dateOf(time2);
        }
        out += QLatin1Char('}');
    }
    return out;
}

QString XFileFilter::area_to_String(Area area)
{
    switch (area) {
    case NO_AREA:
        return QStringLiteral("NO_AREA");
    case BEFORE:
        return QStringLiteral("BEFORE");
    case EQUAL:
        return QStringLiteral("EQUAL");
    case BETWEEN:
        return QStringLiteral("BETWEEN");
    case AFTER:
        return QStringLiteral("AFTER");
    case MARK:
        return QStringLiteral("MARK");
    }
    // Reached only by a value outside the enumeration. Without a default label, a compiler that
    // warns of unhandled enumerators can point out a newly added one.
    return QStringLiteral("UNKNOWN");
}

// Gives the strict signs; the summary replaces those of BEFORE and AFTER through boundOperator,
// because the tests include the bound.
QString XFileFilter::area_to_String_operator(Area area)
{
    switch (area) {
    case NO_AREA:
        return QStringLiteral("NO_AREA");
    case BEFORE:
        return QStringLiteral("<");
    case EQUAL:
        return QStringLiteral("=");
    case BETWEEN:
    case MARK:
        return QStringLiteral("<.>");
    case AFTER:
        return QStringLiteral(">");
    }
    return QStringLiteral("UNKNOWN");
}

namespace find {

QString XFilter::toString(bool) const
{
    const QString files = fileFilter.toString();
    // With a valid content filter the file part is printed even if empty; with neither, the result
    // is an empty string.
    if (contentFilter.isValid())
        return xprintF("file: \"$\", content: \"$\"", files, contentFilter.toString(false));
    if (!files.isEmpty())
        return xprintF("file: \"$\"", files);
    return QString();
}

} // namespace find
} // namespace orv
