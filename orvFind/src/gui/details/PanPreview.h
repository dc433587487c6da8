#pragma once

#include "gui/previews/FileVersion.h"

#include <orv/PreviewHex.h>
#include <orv/PreviewImage.h>
#include <orv/PreviewXml.h>
#include <orv/XPanel.h>

#include <QString>

namespace orv {
class Preview;
}

namespace orvFinder {

// A page of the details window: a vertical panel that holds one preview and gives the window the
// same few operations on every page.
class PanPreview : public orv::XPanel
{
    Q_OBJECT

public:
    PanPreview();
    ~PanPreview() override;

    virtual orv::Preview *get_preview() = 0;
    // Shows the file in the page's preview as it is now; the page keeps which version it read.
    virtual bool open(const QFileInfo &file);
    // Whether the page shows the file at path as it is now.
    bool shows_as_it_is(const QString &path) const;
    // Builds the page; once.
    virtual void ini() = 0;
    // True for the page that shows a file no other page can.
    virtual bool is_fallback();
    // The window's Return key.
    virtual void on_enter();
    // The window's font buttons.
    virtual void on_zoom(bool bigger);

    QString type_as_string() const override;

protected:
    // Margins 0, the preview's ini, its widget added with stretch 1.
    void ini_standard_page(orv::Preview &preview);

    QString shownPath;
    FileVersion shownVersion;
};

// The standard pages: each shows its framework preview as it is.
class PanPreviewHex : public PanPreview
{
    Q_OBJECT

public:
    ~PanPreviewHex() override;
    QString type_as_string() const override { return QStringLiteral("PanPreviewHex"); }
    orv::Preview *get_preview() override { return &preview; }
    void ini() override { ini_standard_page(preview); }
    bool is_fallback() override { return true; }
    // The hex font between 6 and 64.
    void on_zoom(bool bigger) override;

    orv::PreviewHex preview;
};

class PanPreviewImg : public PanPreview
{
    Q_OBJECT

public:
    ~PanPreviewImg() override;
    QString type_as_string() const override { return QStringLiteral("PanPreviewImg"); }
    orv::Preview *get_preview() override { return &preview; }
    void ini() override { ini_standard_page(preview); }
    // Zooms around the mouse.
    void on_zoom(bool bigger) override;

    orv::PreviewImage preview;
};

class PanPreviewXml : public PanPreview
{
    Q_OBJECT

public:
    ~PanPreviewXml() override;
    QString type_as_string() const override { return QStringLiteral("PanPreviewXml"); }
    orv::Preview *get_preview() override { return &preview; }
    void ini() override { ini_standard_page(preview); }
    void on_zoom(bool bigger) override;

    orv::PreviewXml preview;
};

} // namespace orvFinder
