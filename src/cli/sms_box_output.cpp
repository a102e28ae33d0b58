/*
 * Builds PrintedRows for an SMS box, either from the loaded list or straight from its file. Both
 * go through one helper that takes the kind's columns and a function feeding each row number and
 * line, so they differ only in where lines come from.
 */
#include "sms_box_output.h"

#include "sms/sms_box.h"

namespace {

PrintedRows Printed(const SmsBoxKind& kind,
                    std::function<void(const std::function<void(int, const SmsBoxLine&)>&)> lines) {
    const ListColumns columns = SmsBox::ColumnsOf(kind);
    PrintedRows printed{ColumnNames(columns), columns.num, {}};
    // The printed columns are copied and the line source moved into the walk, so the rows stay
    // usable after this returns; each cell maps its printed column to a box field.
    printed.walk = [printedColumns = columns.printed, lines = std::move(lines)](const RowVisitor& visit) {
        lines([&](int num, const SmsBoxLine& line) {
            visit(num, [&](int column, QString& room) {
                return line.Text(SmsBox::FieldOf(printedColumns[size_t(column)].column), room);
            });
        });
    };
    return printed;
}

}  // namespace

PrintedRows SmsBoxRows(const SmsBox& box, int first, int count) {
    // The box is held by reference and must outlive the rows.
    return Printed(box.Kind(), [&box, first, count](const std::function<void(int, const SmsBoxLine&)>& visit) {
        for (int row = first; row < first + count; ++row) visit(row, box.Line(row));
    });
}

PrintedRows SmsBoxRows(const SmsBoxFile& file) {
    return Printed(file.Kind(), [&file](const std::function<void(int, const SmsBoxLine&)>& visit) {
        int num = 0;
        file.ForEach([&](const SmsBoxLine& line) { visit(num++, line); });
    });
}
