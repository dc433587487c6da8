#pragma once

#include <orv/Preview.h>

#include <QFileInfo>
#include <QString>

#include <memory>

namespace orv {
class XBrowser;
class XButton;
class XCheckBox;
class XLineEdit;
template<typename T>
class XTypedComboBox;
} // namespace orv

namespace orvFinder {

class private_Stats;

// The preview of the details window's "Stats" tab: counts the characters (word length 1) or the
// words of at least a length of a text file on the pool and shows the counts as an HTML report.
class Stats : public orv::Preview
{
public:
    Stats();
    ~Stats() override;

    bool open_file(const QFileInfo &file) override;
    QString name() override;
    QWidget *widget_preview() override;
    unsigned int get_category() const override;
    void ini() override;
    // Always empty, so every switch to the tab opens the file again.
    QFileInfo file_info() override;
    QString type() override;
    QString author() override;
    QString toString() override;

    // The controls, for the window and for tests; null before ini.
    orv::XBrowser *browser() const;
    orv::XButton *button_go() const;
    orv::XLineEdit *line_show() const;
    orv::XCheckBox *check_all() const;
    orv::XTypedComboBox<unsigned> *combo_length() const;
    // True while a count runs and its report is wanted.
    bool is_running() const;
    // Counts of this preview still on the pool, stopped ones included.
    int tasks_alive() const;

private:
    std::unique_ptr<private_Stats> d;
};

} // namespace orvFinder
