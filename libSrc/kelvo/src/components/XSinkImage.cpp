#include <orv/XSinkImage.h>

#include <orv/Logger.h>

#include <QMutexLocker>

namespace orv {

AbstractSinkImage::~AbstractSinkImage() = default;

void AbstractSinkImage::updateProcessingImage() { }

XSinkImage::XSinkImage() = default;

XSinkImage::~XSinkImage() = default;

// A plain QMutexLocker: the framework's locker takes no lock on the GUI thread, which is one of
// the two threads that share the image.
void XSinkImage::setImageSink(QImage next)
{
    QMutexLocker lock(&mutex);
    image = std::move(next);
}

QImage XSinkImage::imageSink() const
{
    QMutexLocker lock(&mutex);
    return image;
}

QImage XSinkImage::imageCopy() const
{
    QMutexLocker lock(&mutex);
    return image.copy();
}

QSize XSinkImage::image_size() const
{
    QMutexLocker lock(&mutex);
    return image.size();
}

void XSinkImage::deleteImageData()
{
    QMutexLocker lock(&mutex);
    Logger::logFormatted<DEBUG>("XSinkImage::deleteImageData");
    image = QImage(QStringLiteral(":/res/pictures/color-palette-20x10.png"));
    Logger::logFormatted<DEBUG>("XSinkImage::deleteImageData, set to new image now....");
}

} // namespace orv
