#pragma once

#include <orv/XPanel.h>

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
};

} // namespace orvFinder
