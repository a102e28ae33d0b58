/*
 * A two-column table model, port number and state text, over a flat list of state strings.
 * ResetPorts sets the row count, SetState changes one row's text, and MarkAllUnknown puts every
 * row back to "---". Rows are tinted through kToneRole by comparing their text with the texts
 * PortStateText gives the blocking codes.
 */
#include "port_list_model.h"

#include "device/port_state.h"
#include "lists/list_roles.h"

int PortListModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so any valid parent gets 0.
    return parent.isValid() ? 0 : int(states_.size());
}

int PortListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

namespace {

// Ports that cannot be chosen stand out, and so do ports not heard of yet.
QVariant ToneOfState(const QString& state) {
    if (state == PortStateText(kUnusablePortState)) return int(RowTone::Alarm);
    if (state == PortStateText(kNeedPinPortState) || state == PortStateText(kNeedPukPortState)) {
        return int(RowTone::Warning);
    }
    if (state == PortListModel::kUnknownState) return int(RowTone::Muted);
    return {};
}

}  // namespace

QVariant PortListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= states_.size()) return {};
    if (role == kToneRole && index.column() == StateColumn) return ToneOfState(states_[index.row()]);
    if (role != Qt::DisplayRole) return {};
    // The port column is computed from the row, so row 0 shows "1"; only the state texts are
    // stored.
    return index.column() == PortColumn ? QVariant(QString::number(index.row() + 1))
                                        : QVariant(states_[index.row()]);
}

QVariant PortListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == PortColumn ? QStringLiteral("port") : QStringLiteral("state");
}

void PortListModel::ResetPorts(int count) {
    beginResetModel();
    states_ = QStringList(count, QString::fromUtf16(kUnknownState));
    endResetModel();
}

void PortListModel::SetState(int row, const QString& text) {
    // Out-of-range rows and unchanged text are ignored, so MarkAllUnknown signals only the rows
    // that really change.
    if (row < 0 || row >= states_.size() || states_[row] == text) return;
    states_[row] = text;
    const QModelIndex cell = index(row, StateColumn);
    Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole});
}

void PortListModel::MarkAllUnknown() {
    for (int row = 0; row < states_.size(); ++row) SetState(row, QString::fromUtf16(kUnknownState));
}
