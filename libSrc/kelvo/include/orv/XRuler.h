#pragma once

#include <orv/XListView.h>
#include <orv/XUniformListView.h>
#include <orv/kelvo_export.h>

#include <QAbstractListModel>
#include <QVariant>

#include <functional>

namespace orv {

class XRuler;

// One label per row of the followed view: the row number, or what the owner's function answers.
class ORV_KELVO_EXPORT XRulerListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit XRulerListModel(const XRuler &ruler);
    ~XRulerListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void set_row_count_creator(std::function<QVariant(int)> fn);
    void reset_model();
    void setCount(int count) { rows = count; }

private:
    const XRuler &ruler;
    int rows = 0;
    std::function<QVariant(int)> rowText;
};

// A narrow list view beside another that shows a label per row of it and scrolls with it; no
// focus, no selection, no wheel. Its rows are all one size, so beside millions of rows it keeps
// no record per row.
class ORV_KELVO_EXPORT XRuler : public XUniformListView
{
    Q_OBJECT

public:
    XRuler();
    ~XRuler() override;

    void setListView(XListView *view);
    // Re-reads the followed view's rows and font and fits the width to the widest label.
    void checkWidth();
    // The rows appear after the next model reset.
    void setRowCount(int count);
    int rowCount() const { return rows; }
    void set_row_count_creator(std::function<QVariant(int)> fn);
    XRuler *set_args(int);

protected:
    void wheelEvent(QWheelEvent *event) override;
    // The followed view's viewport can be the shorter (a horizontal bar): its last page starts
    // further down, and the ruler's range reaches as far so the labels stay beside their rows.
    void updateGeometries() override;

private:
    XRulerListModel rulerModel;
    XListView *listView = nullptr;
    int rows = 0;
};

} // namespace orv
