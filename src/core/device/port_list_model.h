#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// The "port" / "state" list of the main window.
class PortListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { PortColumn, StateColumn, ColumnCount };
    static constexpr char16_t kUnknownState[] = u"---";

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows 1..count, each with the unknown state.
    void ResetPorts(int count);
    void SetState(int row, const QString& text);
    // Every existing row back to the unknown state.
    void MarkAllUnknown();
    QString StateText(int row) const { return states_.value(row); }

private:
    QStringList states_;
};
