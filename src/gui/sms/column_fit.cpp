#include "column_fit.h"

#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QSet>
#include <algorithm>

namespace {
// How many of the first rows a fit measures: enough to see what a list
// holds, few enough that a box of a million rows costs no more.
constexpr int kMeasuredRows = 200;
// No column is fitted wider than this many average characters: a longer
// text is cut, and its tooltip and the selection box show it whole.
constexpr int kLongestFitChars = 60;

QStyleOptionViewItem CellOption(const QTableView& list) {
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.widget = &list;
    option.font = list.font();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    return option;
}

// What the table adds to each cell's width.
int GridWidth(const QTableView& list) {
    return list.showGrid() ? 1 : 0;
}

// Keeps the columns of a list fitted to the first rows of its model.
class ColumnFitter : public QObject {
public:
    ColumnFitter(QTableView& list, const QAbstractItemModel& rows, std::vector<ColumnRoom> rooms)
        : QObject(&list), list_(list), rows_(rows), rooms_(std::move(rooms)) {
        connect(&rows, &QAbstractItemModel::modelReset, this, &ColumnFitter::FitAll);
        connect(&rows, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid()) Widen(first, last);
                });
        // A width set from outside (the operator's drag, a remembered one) is
        // the operator's choice, which later fits leave alone.
        connect(list.horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
            if (!fitting_) chosen_.insert(column);
        });
        FitAll();
    }

private:
    int FittedColumns() const { return rows_.columnCount() - 1; }

    void SetWidth(int column, int width) {
        if (chosen_.contains(column)) return;
        fitting_ = true;
        list_.setColumnWidth(column, width);
        fitting_ = false;
    }

    void FitAll() {
        for (int column = 0; column < FittedColumns(); ++column) SetWidth(column, Width(column, 0, kMeasuredRows - 1));
    }

    void Widen(int first, int last) {
        if (first >= kMeasuredRows) return;
        for (int column = 0; column < FittedColumns(); ++column) {
            const int width = Width(column, first, last);
            if (width > list_.columnWidth(column)) SetWidth(column, width);
        }
    }

    // What column `column` needs for its rooms, its caption and rows `first`
    // to `last` (those among the measured ones).
    int Width(int column, int first, int last) const {
        int least = list_.horizontalHeader()->sectionSizeHint(column);
        for (const ColumnRoom& room : rooms_) {
            if (room.column == column) least = std::max(least, RoomWidth(list_, room));
        }
        const QStyleOptionViewItem option = CellOption(list_);
        int cells = 0;
        last = std::min({last, kMeasuredRows - 1, rows_.rowCount() - 1});
        for (int row = first; row <= last; ++row) {
            cells = std::max(cells, list_.itemDelegate()->sizeHint(option, rows_.index(row, column)).width());
        }
        const int longest = list_.fontMetrics().averageCharWidth() * kLongestFitChars;
        return std::max(least, std::min(cells + GridWidth(list_), longest));
    }

    QTableView& list_;
    const QAbstractItemModel& rows_;
    const std::vector<ColumnRoom> rooms_;
    QSet<int> chosen_;
    bool fitting_ = false;
};
}  // namespace

void FitColumnsToRows(QTableView& list, const QAbstractItemModel& rows, std::vector<ColumnRoom> rooms) {
    new ColumnFitter(list, rows, std::move(rooms));
}

int RoomWidth(const QTableView& list, const ColumnRoom& room) {
    QStyleOptionViewItem option = CellOption(list);
    option.text = room.text;
    option.features = QStyleOptionViewItem::HasDisplay;
    if (room.checkBox) option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &list).width() +
           GridWidth(list);
}
