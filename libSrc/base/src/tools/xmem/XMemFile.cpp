/*
 * Adds a MIME type to the bytes held by XMem and keeps the two in step. Replacing the contents
 * through setString or set_raw_data clears the type, while loading a whole file with loadFromFile
 * derives it from the file extension. Copies go through _assign, so they keep serial and error
 * state as well as the bytes.
 */
#include <orv/XMemFile.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>

#include <QFile>

#include <climits>

namespace orv {

XMemFile::XMemFile(unsigned long long count, int fill)
    : XMem(count, fill)
{ }

XMemFile::XMemFile(const std::string &text)
    : XMem(text)
{ }

XMemFile::XMemFile(const char *text)
    : XMem(text)
{ }

XMemFile::XMemFile(const QString &text)
    : XMem(text)
{ }

XMemFile::XMemFile(const QByteArray &bytes)
    : XMem(bytes)
{ }

XMemFile::XMemFile(const XMemFile &other)
    : XMem()
    , mimeType(other.mimeType)
{
    // Replaces the fresh serial drawn by XMem() with that of the source, which the copy
    // constructor of XMem would not do.
    _assign(other);
}

XMemFile::XMemFile(XMemFile &&other) noexcept
    : XMem(std::move(other))
{
    // The move above took only the XMem part, so other.mimeType is still intact here.
    std::swap(mimeType, other.mimeType);
}

XMemFile &XMemFile::operator=(const XMemFile &other)
{
    if (this != &other) {
        _assign(other);
        mimeType = other.mimeType;
    }
    return *this;
}

XMemFile &XMemFile::operator=(XMemFile &&other) noexcept
{
    if (this != &other) {
        XMem::operator=(std::move(other));
        std::swap(mimeType, other.mimeType);
    }
    return *this;
}

XMemFile::~XMemFile() = default;

void XMemFile::setString(const char *text)
{
    XMem::setString(text);
    mimeType.clear();
}

void XMemFile::set_raw_data(const void *source, unsigned long long count)
{
    XMem::set_raw_data(source, count);
    mimeType.clear();
}

void XMemFile::clear()
{
    XMem::clear();
    mimeType.clear();
}

bool XMemFile::loadFromFile(const QString &path, unsigned long long maxCount)
{
    // A partial load leaves the type as it was; only a full load sets it from the path.
    if (maxCount == 0) {
        mimeType = XMimeType::fromFileExtension(getFileExtension(path, true));
        mimeType.setURL(path);
    }
    return loadWithQFile(path, maxCount, "XFileMem::loadFromFile");
}

QString XMemFile::asString() const
{
    const unsigned long long n = size();
    // Decodes the whole block, where get_string leaves out the last byte. Longer contents are cut
    // at INT_MAX bytes.
    return QString::fromUtf8(mem(), n > unsigned(INT_MAX) ? INT_MAX : int(n));
}

QString XMemFile::fromFile(const QString &path)
{
    XMemFile file;
    // An empty file counts as a failed load too, and ends in the logged error and an empty
    // QString.
    if (!file.loadFromFileAsString(path)) {
        Logger::logFormatted<ERROR>(
            "XMemFile::load, cannot load_thumb <<<$>>>, return empty QString", path);
        return QString();
    }
    return file.asString();
}

QString XMemFile::fromFile(const QFileInfo &info)
{
    return fromFile(info.absoluteFilePath());
}

} // namespace orv
