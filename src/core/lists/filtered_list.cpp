/*
 * Shows a flat view of a source list model. While a filter text is set, the view holds only the
 * rows whose facets hold that text, kept in shown_ as ascending source row numbers. The
 * constructor forwards each source change: resets and layout changes rebuild shown_ inside a
 * reset, while inserts, removals and data changes are mapped to shown positions. SetFilter
 * rebuilds shown_ inside a layout change and carries persistent indexes along. After a change, the
 * count of ticked rows the filter hides is recomputed and signalled when it moves.
 */
#include "filtered_list.h"

#include <algorithm>

#include "lists/list_facets.h"

FilteredList::FilteredList(QAbstractItemModel& source, const ListFacets& facets, QObject* parent)
    : QAbstractProxyModel(parent), source_(source), facets_(facets) {
    setSourceModel(&source);
    connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&source, &QAbstractItemModel::modelReset, this, [this] {
        // shown_ is rebuilt between begin and end, so views never see it disagree with the row
        // count; the hidden count follows once the reset is over.
        if (Filtering()) Refilter(nullptr);
        endResetModel();
        CountHiddenTicked();
    });
    // A source layout change may reorder rows, so shown_ is rebuilt whole and the view announced
    // as reset.
    connect(&source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
    connect(&source, &QAbstractItemModel::layoutChanged, this, [this] {
        if (Filtering()) Refilter(nullptr);
        endResetModel();
        CountHiddenTicked();
    });
    connect(&source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // While filtering, which new rows will show is known only once the source has
                // them, so SourceRowsInserted announces the insertion itself.
                if (!Filtering()) beginInsertRows({}, first, last);
            });
    connect(&source, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { SourceRowsInserted(first, last); });
    connect(&source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { SourceRowsAboutToBeRemoved(first, last); });
    connect(&source, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { SourceRowsRemoved(first, last); });
    connect(&source, &QAbstractItemModel::dataChanged, this, &FilteredList::SourceDataChanged);
    connect(&source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

void FilteredList::SetFilter(const QString& text) {
    if (text == filter_) return;
    // A row holding the new text holds the old one too, so typing on looks
    // only at the rows shown.
    const bool narrowing = Filtering() && text.contains(filter_, Qt::CaseInsensitive);
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    // The selection and the current row stay on their rows where still shown.
    const QModelIndexList before = persistentIndexList();
    // Each persistent index is recorded as its source row before shown_ changes: with shown_
    // {2,5,9}, a selection at position 1 records source row 5.
    std::vector<int> sourceRows;
    sourceRows.reserve(size_t(before.size()));
    for (const QModelIndex& index : before) sourceRows.push_back(SourceRow(index.row()));

    filter_ = text;
    needle_.reset();
    // The needle is made once per filter text and serves every RowHolds call until the next
    // change.
    if (Filtering()) needle_.emplace(facets_.SearchForm(filter_));
    if (!Filtering()) {
        // Swapping with an empty vector gives back the memory that clear would keep.
        std::vector<int>().swap(shown_);
    } else if (narrowing) {
        // Moved out first, because Refilter clears shown_ before reading the candidates.
        const std::vector<int> candidates = std::move(shown_);
        Refilter(&candidates);
    } else {
        Refilter(nullptr);
    }

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        // If source row 5 is now shown at position 0, the index moves there; a row now hidden gets
        // an invalid index and leaves the selection.
        const int row = ShownRow(sourceRows[size_t(i)]);
        after.append(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    CountHiddenTicked();
}

QModelIndex FilteredList::index(int row, int column, const QModelIndex& parent) const {
    // The list is flat: out-of-range rows or columns and any valid parent give an invalid index.
    if (!hasIndex(row, column, parent)) return {};
    return createIndex(row, column);
}

QModelIndex FilteredList::parent(const QModelIndex&) const { return {}; }

bool FilteredList::hasChildren(const QModelIndex& parent) const { return !parent.isValid() && rowCount() > 0; }

int FilteredList::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // Without a filter, every source row shows at its own position, so nothing is stored.
    return Filtering() ? int(shown_.size()) : source_.rowCount();
}

int FilteredList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : source_.columnCount();
}

QVariant FilteredList::headerData(int section, Qt::Orientation orientation, int role) const {
    // The columns are the source's whether or not a row is shown.
    if (orientation == Qt::Horizontal) return source_.headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

QModelIndex FilteredList::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid()) return {};
    return source_.index(SourceRow(proxyIndex.row()), proxyIndex.column());
}

QModelIndex FilteredList::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid()) return {};
    const int row = ShownRow(sourceIndex.row());
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

int FilteredList::ShownRow(int sourceRow) const {
    if (!Filtering()) return sourceRow;
    // shown_ {2,5,9}: source row 5 finds position 1; row 6 lands on 9, not equal, so -1.
    const auto found = std::lower_bound(shown_.begin(), shown_.end(), sourceRow);
    return found != shown_.end() && *found == sourceRow ? int(found - shown_.begin()) : -1;
}

int FilteredList::FirstShownFrom(int sourceRow) const {
    // shown_ {2,5,9}: source row 6 gives 2, row 10 gives 3 (past the end).
    return int(std::lower_bound(shown_.begin(), shown_.end(), sourceRow) - shown_.begin());
}

void FilteredList::Refilter(const std::vector<int>* candidates) {
    shown_.clear();
    // needle_ is set whenever Filtering() is true, and both callers check that first.
    const auto take = [this](int row) {
        if (facets_.RowHolds(row, *needle_)) shown_.push_back(row);
    };
    if (candidates) {
        std::ranges::for_each(*candidates, take);
    } else {
        const int rows = source_.rowCount();
        for (int row = 0; row < rows; ++row) take(row);
    }
}

void FilteredList::CountHiddenTicked() {
    // Ticked rows in the whole source minus those shown: 4 ticked with 1 shown gives 3. Without a
    // filter, nothing is hidden.
    int hidden = 0;
    if (Filtering()) {
        const int rows = source_.rowCount();
        for (int row = 0; row < rows; ++row) hidden += facets_.RowTicked(row) ? 1 : 0;
        for (const int row : shown_) hidden -= facets_.RowTicked(row) ? 1 : 0;
    }
    if (hidden == hiddenTicked_) return;
    hiddenTicked_ = hidden;
    Q_EMIT HiddenTickedChanged(hidden);
}

void FilteredList::SourceRowsInserted(int first, int last) {
    if (!Filtering()) {
        endInsertRows();
        return;
    }
    // shown_ {2,5,9} with source rows 4..5 inserted: at is 1 and the later entries shift by 2 to
    // {2,7,11}; if row 4 holds the filter, it goes in at 1.
    const int count = last - first + 1;
    const int at = FirstShownFrom(first);
    for (auto row = shown_.begin() + at; row != shown_.end(); ++row) *row += count;
    std::vector<int> added;
    for (int row = first; row <= last; ++row) {
        if (facets_.RowHolds(row, *needle_)) added.push_back(row);
    }
    if (added.empty()) return;
    // The added rows are contiguous at `at`, since they lie between source rows first-1 and
    // last+1.
    beginInsertRows({}, at, at + int(added.size()) - 1);
    shown_.insert(shown_.begin() + at, added.begin(), added.end());
    endInsertRows();
    CountHiddenTicked();
}

void FilteredList::SourceRowsAboutToBeRemoved(int first, int last) {
    if (!Filtering()) {
        beginRemoveRows({}, first, last);
        return;
    }
    // shown_ {2,5,9,12} with source rows 4..9 removed: from is 1 and to is 3, so positions 1..2
    // go.
    const int from = FirstShownFrom(first);
    const int to = FirstShownFrom(last + 1);
    // Kept so SourceRowsRemoved ends exactly the removal begun here; nothing is announced when no
    // removed row was shown.
    removing_ = {from, to};
    if (to > from) beginRemoveRows({}, from, to - 1);
}

void FilteredList::SourceRowsRemoved(int first, int last) {
    if (!Filtering()) {
        endRemoveRows();
        CountHiddenTicked();
        return;
    }
    const auto [from, to] = removing_;
    shown_.erase(shown_.begin() + from, shown_.begin() + to);
    const int count = last - first + 1;
    // Continuing the example, {2,12} becomes {2,6}, because 6 rows before 12 went.
    for (auto row = shown_.begin() + from; row != shown_.end(); ++row) *row -= count;
    if (to > from) endRemoveRows();
    CountHiddenTicked();
}

void FilteredList::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QList<int>& roles) {
    // shown_ {2,5,9} with rows 4..9 changed: positions 1..2 are signalled. With only row 6
    // changed, to is 1 and from is 2, so nothing is signalled.
    const int from = Filtering() ? FirstShownFrom(topLeft.row()) : topLeft.row();
    const int to = Filtering() ? FirstShownFrom(bottomRight.row() + 1) - 1 : bottomRight.row();
    if (to >= from) Q_EMIT dataChanged(index(from, topLeft.column()), index(to, bottomRight.column()), roles);
    // A tick on a row shown (an operator's click) hides nothing more or less.
    const bool hiddenChanged = Filtering() && to - from != bottomRight.row() - topLeft.row();
    // Rows 4..9 give 1 against 5, and row 6 alone gives -1 against 0; both mean a hidden row
    // changed, so the count is redone when ticks may be involved.
    if (hiddenChanged && (roles.isEmpty() || roles.contains(Qt::CheckStateRole))) CountHiddenTicked();
}
