#pragma once

#include <QAbstractProxyModel>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "text/caseless_search.h"

class ListFacets;

// A list as the window shows it under its filter field: every row of the
// source while the filter is empty, else the rows holding the filter text,
// in the source's order. The rows shown are remembered as source rows, so
// that a tick, a selection or a new row on top stays with its row; typing
// on at the end of the filter looks only at the rows already shown.
class FilteredList : public QAbstractProxyModel {
    Q_OBJECT

public:
    // `source` must also be `facets`; both outlive the filtered list.
    FilteredList(QAbstractItemModel& source, const ListFacets& facets, QObject* parent = nullptr);

    void SetFilter(const QString& text);
    const QString& Filter() const { return filter_; }
    // How many ticked rows the filter hides.
    int HiddenTicked() const { return hiddenTicked_; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

Q_SIGNALS:
    void HiddenTickedChanged(int count);

private:
    bool Filtering() const { return !filter_.isEmpty(); }
    int SourceRow(int row) const { return Filtering() ? shown_[size_t(row)] : row; }
    // The shown position of source row `sourceRow`, or -1.
    int ShownRow(int sourceRow) const;
    // While filtering: the first shown position of a source row from `sourceRow` on.
    int FirstShownFrom(int sourceRow) const;
    // Shows the source rows among `candidates` (all of them when null) that
    // hold the filter.
    void Refilter(const std::vector<int>* candidates);
    void CountHiddenTicked();

    void SourceRowsInserted(int first, int last);
    void SourceRowsAboutToBeRemoved(int first, int last);
    void SourceRowsRemoved(int first, int last);
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);

    QAbstractItemModel& source_;
    const ListFacets& facets_;
    QString filter_;
    // The filter in the form the source searches for it, while filtering.
    std::optional<CaselessNeedle> needle_;
    // While filtering: the source rows shown, ascending.
    std::vector<int> shown_;
    int hiddenTicked_ = 0;
    // The shown positions a removal in the source takes away, from its
    // announcement to its end.
    std::pair<int, int> removing_;
};
