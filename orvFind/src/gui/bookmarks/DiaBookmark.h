#pragma once

#include "gui/config/Bookmarks.h"

#include <orv/XDialog.h>

namespace orv {
class XButton;
class XLineEdit;
} // namespace orv

namespace orvFinder {

// Shows one bookmark: its title may change, its path is read-only.
class DiaBookmark : public orv::XDialog
{
    Q_OBJECT

public:
    explicit DiaBookmark(QWidget *parent);
    ~DiaBookmark() override;

    void setup(const Bookmark &bookmark);
    Bookmark bookmark() const { return Bookmark {title, path}; }

    orv::XLineEdit *editName = nullptr;
    orv::XLineEdit *editPath = nullptr;
    orv::XButton *buttonOk = nullptr;
    orv::XButton *buttonCancel = nullptr;

private:
    QString title;
    QString path;
};

// Tells the user that the bookmarks file could not be written.
void warn_bookmarks_not_saved(QWidget *parent);

} // namespace orvFinder
