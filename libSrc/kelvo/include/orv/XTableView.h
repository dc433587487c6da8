#pragma once

#include <orv/kelvo_export.h>

#include <QTableView>

namespace orv {

// The plain base of the framework's model-based tables.
class ORV_KELVO_EXPORT XTableView : public QTableView
{
    Q_OBJECT

public:
    XTableView();
    ~XTableView() override;
};

} // namespace orv
