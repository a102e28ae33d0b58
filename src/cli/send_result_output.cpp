/*
 * Turns the send-result list, or sendsms.txt, into PrintedRows. Both overloads share the column
 * names and count from SendResultBox::PrintedColumns and differ only in the walk that hands each
 * row's cells to a visitor.
 */
#include "send_result_output.h"

#include "sms/send_result_box.h"

namespace {

// Maps a printed column's position to the box column it shows; `printed` must lie within the
// printed columns.
SendResultBox::Column ColumnOf(int printed) {
    return SendResultBox::Column(SendResultBox::PrintedColumns().printed[size_t(printed)].column);
}

PrintedRows Printed() {
    const ListColumns columns = SendResultBox::PrintedColumns();
    return {ColumnNames(columns), columns.num, {}};
}

}  // namespace

PrintedRows SendResultRows(const SendResultBox& box, int first, int count) {
    PrintedRows printed = Printed();
    // The walk holds the box by reference, so the box must outlive the rows; each cell reads the
    // display text into the caller's room and returns a view of it.
    printed.walk = [&box, first, count](const RowVisitor& visit) {
        for (int row = first; row < first + count; ++row) {
            visit(row, [&](int column, QString& room) {
                room = box.data(box.index(row, ColumnOf(column)), Qt::DisplayRole).toString();
                return QStringView(room);
            });
        }
    };
    return printed;
}

PrintedRows SendResultRows(const SendResultFile& file) {
    PrintedRows printed = Printed();
    printed.walk = [&file](const RowVisitor& visit) {
        // File rows are numbered from 0 in the order ForEach gives them.
        int num = 0;
        file.ForEach([&](const SendResultLine& line) {
            visit(num++, [&line](int column, QString& room) { return line.Text(ColumnOf(column), room); });
        });
    };
    return printed;
}
