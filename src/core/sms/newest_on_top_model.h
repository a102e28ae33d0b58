#pragma once

#include <QAbstractTableModel>
#include <algorithm>
#include <iterator>
#include <vector>

// A list model whose new rows go on top and whose column `kPositionColumn`
// shows each row's position (0 at the top). The rows are stored newest last,
// so that putting rows on top is one block insertion and nothing is moved row
// by row: row r of the list is the (size - 1 - r)-th stored row.
template <class Row>
class NewestOnTopModel : public QAbstractTableModel {
public:
    static constexpr int kPositionColumn = 0;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }

protected:
    // Row 0 is the top row.
    const Row& At(int row) const { return rows_[rows_.size() - 1 - size_t(row)]; }
    Row& At(int row) { return rows_[rows_.size() - 1 - size_t(row)]; }
    const std::vector<Row>& StoredRows() const { return rows_; }

    // Replaces every row; `topFirst` holds the top row first, as a file does.
    void ResetRows(std::vector<Row> topFirst) {
        beginResetModel();
        rows_ = std::move(topFirst);
        std::reverse(rows_.begin(), rows_.end());
        endResetModel();
    }

    // Puts `added` on top as one block, the last of them first.
    void AddOnTop(std::vector<Row> added) {
        if (added.empty()) return;
        const int moved = rowCount();
        beginInsertRows({}, 0, int(added.size()) - 1);
        rows_.insert(rows_.end(), std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
        endInsertRows();
        // The rows below moved down, so their positions changed.
        if (moved > 0) PositionsChanged(rowCount() - moved);
    }

    void RemoveAt(int row) {
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.end() - 1 - row);
        endRemoveRows();
        // The rows below moved up.
        if (row < rowCount()) PositionsChanged(row);
    }

private:
    void PositionsChanged(int fromRow) {
        Q_EMIT this->dataChanged(this->index(fromRow, kPositionColumn),
                                 this->index(rowCount() - 1, kPositionColumn), {Qt::DisplayRole});
    }

    std::vector<Row> rows_;
};
