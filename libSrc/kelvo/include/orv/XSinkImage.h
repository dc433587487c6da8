#pragma once

#include <orv/kelvo_export.h>

#include <QImage>
#include <QMutex>
#include <QSize>

namespace orv {

// Where an image view takes its picture from.
class ORV_KELVO_EXPORT AbstractSinkImage
{
public:
    virtual ~AbstractSinkImage();
    virtual void setImageSink(QImage image) = 0;
    virtual void updateProcessingImage();
};

// An image behind a mutex, so a loader thread may set it while the GUI thread reads it.
class ORV_KELVO_EXPORT XSinkImage : public AbstractSinkImage
{
public:
    XSinkImage();
    ~XSinkImage() override;

    void setImageSink(QImage image) override;
    virtual QImage imageSink() const;
    virtual QImage imageCopy() const;
    virtual QSize image_size() const;
    // The built-in placeholder picture takes the image's place.
    virtual void deleteImageData();

private:
    mutable QMutex mutex;
    QImage image;
};

} // namespace orv
