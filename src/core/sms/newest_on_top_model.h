#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// The "num" texts a list file gave its lines where they differ from the
// lines' positions, by position, ascending.
using NumTexts = std::vector<std::pair<int, QString>>;

// Notes `text`, read as the num of the file line at `position`, unless it is
// that position in decimal (as every file the console writes has it).
inline void NoteNumText(NumTexts& texts, int position, QStringView text) {
    qsizetype at = text.size();
    int rest = position;
    bool same = true;
    do {
        same = at > 0 && text[--at] == QChar(u'0' + rest % 10);
        rest /= 10;
    } while (same && rest > 0);
    if (!same || at != 0) texts.emplace_back(position, text.toString());
}

// The rows a list file gave, as a list model stores them (the file's last
// line first), read off the window's thread; `read` is false when the file
// could not be read or is no list file.
template <class Row>
struct ListFileRows {
    bool read = false;
    std::vector<Row> newestLast;
    NumTexts nums;
    // Texts the rows point into, for rows that are views (the file's own).
    std::vector<QString> texts;
};

// A list model whose new rows go on top and whose column `kPositionColumn`
// (num) belongs to the position, not to the row: it reads what the file gave
// the line at that position when the list was loaded, and the position itself
// everywhere else. The rows are stored newest last, so that putting rows on
// top is one block insertion and nothing is moved row by row: row r of the
// list is the (size - 1 - r)-th stored row.
template <class Row>
class NewestOnTopModel : public QAbstractTableModel {
public:
    static constexpr int kPositionColumn = 0;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(stored_->rows.size());
    }

    // The num shown at row `row`.
    QString NumText(int row) const {
        const auto found = std::lower_bound(numTexts_.begin(), numTexts_.end(), row,
                                            [](const auto& text, int r) { return text.first < r; });
        return found != numTexts_.end() && found->first == row ? found->second : QString::number(row);
    }

protected:
    // Row 0 is the top row.
    const Row& At(int row) const { return stored_->rows[stored_->rows.size() - 1 - size_t(row)]; }
    Row& At(int row) {
        std::vector<Row>& rows = Writable();
        return rows[rows.size() - 1 - size_t(row)];
    }
    const std::vector<Row>& StoredRows() const { return stored_->rows; }

    // The rows as they are now, for a save on another thread: shared with
    // it rather than copied. Until RowsSaved(generation) says the save is
    // done with them, the list copies them before it changes them.
    struct RowsForSave {
        std::shared_ptr<const std::vector<Row>> rows;
        quint64 generation;
    };
    RowsForSave ShareRowsForSave() {
        ++savesHolding_;
        // The texts the rows point into stay alive with them.
        return {std::shared_ptr<const std::vector<Row>>(stored_, &stored_->rows), generation_};
    }
    void RowsSaved(quint64 generation) {
        if (generation == generation_) --savesHolding_;
    }

    void ClearRows() {
        beginResetModel();
        Replace({});
        numTexts_.clear();
        endResetModel();
    }

    // Replaces every row with those of a list file.
    void ResetRows(ListFileRows<Row> read) {
        beginResetModel();
        Replace({std::move(read.newestLast), std::move(read.texts)});
        numTexts_ = std::move(read.nums);
        endResetModel();
    }

    // Puts `added` on top as one block, the last of them first; `text` is
    // what they point into, if anything.
    void AddOnTop(std::vector<Row> added, QString text = {}) {
        if (added.empty()) return;
        const int moved = rowCount();
        beginInsertRows({}, 0, int(added.size()) - 1);
        std::vector<Row>& rows = Writable();
        rows.insert(rows.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
        if (!text.isNull()) stored_->texts.push_back(std::move(text));
        endInsertRows();
        // The rows below moved down, so their positions changed.
        if (moved > 0) PositionsChanged(rowCount() - moved);
    }

    // Takes back the `count` rows on top, as put there by AddOnTop.
    void RemoveTop(int count) {
        if (count <= 0) return;
        beginRemoveRows({}, 0, count - 1);
        std::vector<Row>& rows = Writable();
        rows.erase(rows.end() - count, rows.end());
        numTexts_.erase(std::lower_bound(numTexts_.begin(), numTexts_.end(), rowCount(),
                                         [](const auto& text, int r) { return text.first < r; }),
                        numTexts_.end());
        endRemoveRows();
        if (rowCount() > 0) PositionsChanged(0);
    }

    // The rows below move up; the nums stay with their positions, so the
    // last position's num goes with the last position.
    void RemoveAt(int row) {
        beginRemoveRows({}, row, row);
        std::vector<Row>& rows = Writable();
        rows.erase(rows.end() - 1 - row);
        if (!numTexts_.empty() && numTexts_.back().first >= rowCount()) numTexts_.pop_back();
        endRemoveRows();
        // The rows below moved up.
        if (row < rowCount()) PositionsChanged(row);
    }

private:
    // The rows and the texts that views among them point into; the texts are
    // never changed, so a copy of them shares their units.
    struct Stored {
        std::vector<Row> rows;
        std::vector<QString> texts;
    };

    // The rows to change: a copy of their own while a save still holds them.
    std::vector<Row>& Writable() {
        if (savesHolding_ > 0) Replace(Stored(*stored_));
        return stored_->rows;
    }
    void Replace(Stored stored) {
        stored_ = std::make_shared<Stored>(std::move(stored));
        ++generation_;
        savesHolding_ = 0;
    }

    void PositionsChanged(int fromRow) {
        Q_EMIT this->dataChanged(this->index(fromRow, kPositionColumn),
                                 this->index(rowCount() - 1, kPositionColumn), {Qt::DisplayRole});
    }

    std::shared_ptr<Stored> stored_ = std::make_shared<Stored>();
    // Which stored_ this is, and how many saves not yet done share it.
    quint64 generation_ = 0;
    int savesHolding_ = 0;
    NumTexts numTexts_;
};
