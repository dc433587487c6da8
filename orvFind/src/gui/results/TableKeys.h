#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace orvFinder {

// A selected row puts the keyboard focus into its preview, so that Left and Right step through
// the hits; the keys of the table's rows (Home, End, Page Up, Page Down, the menu key, Shift+F10)
// still reach the table from there, until the user clicks or tabs into the preview, which then
// keeps all its keys. GUI thread only.
class TableKeys : public QObject
{
    Q_OBJECT

public:
    TableKeys();
    ~TableKeys() override;

    void set_table(QAbstractItemView *view) { table = view; }
    // The widget now holds the focus on the table's behalf.
    void hold(QWidget *widget);
    // A click on the table's row that the widget shows already: the focus goes back to it, as at
    // the row's selection.
    void return_focus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget, bool on);
    bool forward(QEvent *event);

    QPointer<QAbstractItemView> table;
    QPointer<QWidget> holder;
    bool held = false;
};

} // namespace orvFinder
