#pragma once
// The header tick box of a grid's tick column: the box in the column's title that ticks or
// clears every row. The data grid paints it in a title cell (DataGrid::AddCheckBox on row 0);
// a plain QTableView over a model of its own lays a HeaderTickBox over the header section.
// Both sit at the place HeaderTickRect gives, and a ticked row of either is painted in
// GridColors::InactiveCaption().
//
// Thread rule: user-interface thread.

#include <QCheckBox>
#include <QRect>

class QHeaderView;
class QStyle;
class QTableView;
class QWidget;

namespace platform {

// Where the tick box of a header section sits, in the coordinates of the section's rectangle:
// a check indicator of the widget's style at the section's left, centred in its height.
QRect HeaderTickRect(const QStyle* style, const QWidget* widget, const QRect& section);

// A check box laid over one section of a table view's header. It stays on its section when
// columns are resized, moved, hidden or shown, when the header changes its height and when the
// view scrolls sideways. Clicking it is left to the owner (QCheckBox::clicked): the owner
// ticks or clears its rows. It takes the focus as any check box does.
class HeaderTickBox : public QCheckBox {
    Q_OBJECT
public:
    HeaderTickBox(QTableView* view, int section);
    // Puts the box on its section again (the signals above call it).
    void Place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHeaderView* m_header;
    int m_section;
};

} // namespace platform
