/*
 * Holds a media type with its parameters and URL, and translates between file extensions and media
 * types. Two constant tables serve the two directions, and each lookup takes the first row that
 * fits. An unknown extension yields application/octet-stream, while unusable text given to the
 * parser yields an empty object. The tests for main types ignore letter case, but equality and the
 * table lookup by type do not.
 */
#include <orv/XMimeType.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/Tokenizer.h>

#include <initializer_list>
#include <utility>

namespace orv {

namespace {

// The tables are static, so the arrays behind the extension lists live as long as the rows. A Row
// copied from a temporary would keep an extension list whose array is gone.
struct Row
{
    const char *type;
    const char *subType;
    std::initializer_list<const char *> extensions;
};

// Extension to type, in the order the extensions are tested.
const Row kByExtension[] = {
    {"image", "jpeg", {"jpg", "jpeg"}},
    {"image", "png", {"png"}},
    {"image", "gif", {"gif"}},
    {"image", "x-icon", {"ico"}},
    {"image", "svg+xml", {"svg"}},
    {"image", "bmp", {"bmp"}},
    {"video", "mp4", {"mp4"}},
    {"video", "mpeg", {"mpeg", "mgp", "mpe"}},
    {"video", "quicktime", {"mov", "qt"}},
    {"video", "x-msvideo", {"avi"}},
    {"audio", "mpeg", {"mp3"}},
    {"audio", "ogg", {"ogg"}},
    {"audio", "wav", {"wav"}},
    {"audio", "x-jam", {"jam"}},
    {"text", "comma-separated-values", {"csv"}},
    {"text", "css", {"css"}},
    {"text", "html", {"htm", "html", "shtml"}},
    {"text", "javascript", {"js"}},
    {"text", "plain", {"txt", "c", "h", "cpp", "hpp", "c#"}},
    {"text", "richtext", {"rtx"}},
    {"text", "xml", {"xml"}},
    {"text", "x-sgml", {"sgml"}},
};

// Type to extensions: a table of its own, which differs from the one above in a few rows.
const Row kByType[] = {
    {"image", "jpeg", {"jpg", "jpeg"}},
    {"image", "png", {"png"}},
    {"image", "gif", {"gif"}},
    {"image", "x-icon", {"ico"}},
    {"image", "svg+xml", {"svg"}},
    {"image", "bmp", {"bmp"}},
    {"video", "mp4", {"mp4"}},
    {"video", "mpeg", {"mpeg", "mgp", "mpe"}},
    {"video", "quicktime", {"mov", "qt"}},
    {"video", "x-msvideo", {"avi"}},
    {"audio", "mpeg", {"mp3"}},
    {"audio", "ogg", {"ogg"}},
    {"audio", "wav", {"wav"}},
    {"text", "comma-separated-values", {"csv"}},
    {"text", "css", {"css"}},
    {"text", "html", {"html", "htm", "shtml"}},
    {"text", "javascript", {"js"}},
    {"text", "plain", {"txt", "c", "h", "cpp", "hpp", "c#"}},
    {"text", "richtext", {"rtx"}},
    {"text", "xml", {"xml"}},
    {"text", "jam", {"jam"}},
    {"text", "x-sgml", {"sgml"}},
};

// Expects a Latin-1 literal in b, since it is wrapped without conversion.
bool sameIgnoringCase(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

XMimeType::XMimeType(const QString &type, const QString &subType)
    : mType(type)
    , mSubType(subType)
{ }

// The members start out default-constructed, so after the swap the source holds those empty
// values.
XMimeType::XMimeType(XMimeType &&other) noexcept
{
    swap(other);
}

// The old values of this object move into other and live until other is destroyed or assigned
// again.
XMimeType &XMimeType::operator=(XMimeType &&other) noexcept
{
    swap(other);
    return *this;
}

XMimeType::~XMimeType() = default;

// Both move operations rest on this swap, so a new data member has to be added here or it stays
// behind in the source.
void XMimeType::swap(XMimeType &other) noexcept
{
    std::swap(mType, other.mType);
    std::swap(mSubType, other.mSubType);
    std::swap(mParameter, other.mParameter);
    std::swap(mUrl, other.mUrl);
}

// The object is built once, on the first call, and shared by reference. Callers that return an
// XMimeType by value get a copy they may change, as fromFile does when it sets the URL.
const XMimeType &XMimeType::mtDefault()
{
    static const XMimeType value(QStringLiteral("application"), QStringLiteral("octet-stream"));
    return value;
}

// Compares type and subtype exactly, with letter case; parameters and URL play no part.
bool XMimeType::operator==(const XMimeType &other) const
{
    return mType == other.mType && mSubType == other.mSubType;
}

void XMimeType::clear()
{
    mType.clear();
    mSubType.clear();
    mParameter.clear();
}

// Accepts the extension with or without one leading dot and in either case: ".JPG" becomes "jpg"
// and gives image/jpeg. An empty or unknown extension gives the default type.
XMimeType XMimeType::fromFileExtension(const QString &ext)
{
    QString e = ext.toLower();
    if (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    for (const Row &row : kByExtension) {
        for (const char *x : row.extensions) {
            if (e == QLatin1String(x))
                return XMimeType(QLatin1String(row.type), QLatin1String(row.subType));
        }
    }
    return mtDefault();
}

// The two early exits return the default type without a URL. A name with a dot gets its URL even
// when the extension is unknown and the type stays the default.
XMimeType XMimeType::fromFile(const QString &strFile)
{
    if (strFile.isEmpty()) {
        Logger::logFormatted<WARNING>("XMimeType::fromFile, strFile == ''");
        return mtDefault();
    }
    if (!strFile.contains(QLatin1Char('.'))) {
        Logger::logFormatted<DEBUG>("XMimeType::fromFile, strFile does not contain '.'");
        return mtDefault();
    }
    XMimeType mt = fromFileExtension(orv::getFileExtension(strFile, true));
    mt.setURL(strFile);
    return mt;
}

// Passes on the bare file name, so dots in folder names do not count and the stored URL has no
// folder part.
XMimeType XMimeType::fromFile(const QFileInfo &info)
{
    return fromFile(info.fileName());
}

// Splits at the slash first and at the semicolon second. "text/html; charset=utf-8" gives type
// "text", then the rest "html; charset=utf-8", whose semicolon at index 4 leaves "html" as
// subtype. Text without a slash yields a type with an empty subtype.
XMimeType XMimeType::fromString(const QString &strMime)
{
    if (strMime.isEmpty()) {
        Logger::logFormatted<ERROR>("XMimeType::fromString, strMime.length == 0");
        return XMimeType();
    }
    Tokenizer pieces(strMime, QStringLiteral("/"), false);
    if (pieces.size() == 0) {
        Logger::logFormatted<TEST>("XMimeType::fromString - no token ?");
        return XMimeType();
    }
    XMimeType mt;
    mt.mType = pieces.tokenAt(0);
    if (pieces.size() == 1)
        return mt;
    const QString second = pieces.tokenAt(1).trimmed();
    const int semicolon = second.indexOf(QLatin1Char(';'));
    if (semicolon < 0) {
        mt.mSubType = second;
        return mt;
    }
    mt.mSubType = second.left(semicolon);
    // The parameter text is passed with its leading semicolon, here "; charset=utf-8".
    mt.mParameter.fromString(second.mid(semicolon), true, false);
    return mt;
}

// Only adds a parameter. getFileExtensions goes on answering from type and subtype.
void XMimeType::setFileExtension(const QString &ext)
{
    mParameter.setString(QStringLiteral("fileExension"), ext);
}

// The lower-case spelling matters, because isOrvMime compares exactly. Parameters and URL stay as
// they were.
void XMimeType::setOrvMime()
{
    mType = QStringLiteral("application");
    mSubType = QStringLiteral("x-orv");
}

bool XMimeType::isApplication() const
{
    return sameIgnoringCase(mType, "application");
}

bool XMimeType::isAudio() const
{
    return sameIgnoringCase(mType, "audio");
}

bool XMimeType::isImage() const
{
    return sameIgnoringCase(mType, "image");
}

bool XMimeType::isMultipart() const
{
    return sameIgnoringCase(mType, "multipart");
}

bool XMimeType::isText() const
{
    return sameIgnoringCase(mType, "text");
}

bool XMimeType::isVideo() const
{
    return sameIgnoringCase(mType, "video");
}

// MP3 has the type audio/mpeg in the tables. The main type must be checked too, since video/mpeg
// has the same subtype.
bool XMimeType::isAudioMP3() const
{
    return isAudio() && sameIgnoringCase(mSubType, "mpeg");
}

bool XMimeType::isSubType_gif() const
{
    return sameIgnoringCase(mSubType, "gif");
}

bool XMimeType::isSubType_jpeg() const
{
    return sameIgnoringCase(mSubType, "jpeg");
}

bool XMimeType::isSubType_mp4() const
{
    return sameIgnoringCase(mSubType, "mp4");
}

// True for audio/mpeg as well as video/mpeg, so combine it with isAudio or isVideo where the
// difference counts.
bool XMimeType::isSubType_mpeg() const
{
    return sameIgnoringCase(mSubType, "mpeg");
}

bool XMimeType::isSubType_png() const
{
    return sameIgnoringCase(mSubType, "png");
}

bool XMimeType::isSubType_xorv() const
{
    return sameIgnoringCase(mSubType, "x-orv");
}

bool XMimeType::isSubType_octet_stream() const
{
    return mSubType == QLatin1String("octet-stream");
}

bool XMimeType::isDefault() const
{
    return isApplication() && mSubType == QLatin1String("octet-stream");
}

bool XMimeType::isOrvMime() const
{
    return mType == QLatin1String("application") && mSubType == QLatin1String("x-orv");
}

// Judges by the preferred extension of the type, for example "jpg" for image/jpeg. A type without
// a table row has no extension and gives false.
bool XMimeType::isQtImage() const
{
    const QString ext = getFileExtension();
    return !ext.isEmpty() && is_qt_image_ext(ext, true);
}

// The order within a row is part of the result: getFileExtension returns the first entry, so
// text/html gives "html" before "htm". The match respects case, and an unknown or incomplete type
// gives an empty list.
std::vector<QString> XMimeType::getFileExtensions() const
{
    std::vector<QString> extensions;
    if (mType.isEmpty() || mSubType.isEmpty())
        return extensions;
    for (const Row &row : kByType) {
        if (mType == QLatin1String(row.type) && mSubType == QLatin1String(row.subType)) {
            for (const char *x : row.extensions)
                extensions.emplace_back(QLatin1String(x));
            break;
        }
    }
    return extensions;
}

QString XMimeType::getFileExtension() const
{
    const std::vector<QString> extensions = getFileExtensions();
    return extensions.empty() ? QString() : extensions.front();
}

// Builds type/subtype, then each parameter as ;key="value", then the URL in braces after a space.
// With charset set to utf-8 this reads text/html;charset="utf-8". Without a type the result is
// empty, whatever else is set.
QString XMimeType::toString() const
{
    if (mType.isEmpty())
        return QString();
    QString text = mType + QLatin1Char('/') + mSubType;
    if (hasParameter()) {
        QStringList pairs;
        for (const auto &kv : mParameter.getAttributes())
            pairs << kv.first + QStringLiteral("=\"") + kv.second + QLatin1Char('"');
        text += QLatin1Char(';') + pairs.join(QLatin1Char(';'));
    }
    if (!mUrl.isEmpty())
        text += QStringLiteral(" {") + mUrl + QLatin1Char('}');
    return text;
}

// Parameters are printed only when both type and subtype are present; the two incomplete states
// get a line of their own instead.
void XMimeType::show(unsigned indent) const
{
    if (mType.isEmpty()) {
        Logger::logFormatted<DEBUG>(indent, "XMimeType - empty !");
        return;
    }
    if (mSubType.isEmpty()) {
        Logger::logFormatted<DEBUG>(indent, "XMimeType, type only:  '$'", mType);
        return;
    }
    Logger::logFormatted<DEBUG>(indent, "$/$", mType, mSubType);
    for (const auto &kv : mParameter.getAttributes())
        Logger::logFormatted<DEBUG>(indent + 4, "$ = '$'", kv.first, kv.second);
}

} // namespace orv
