/*
 * Builds the single line `watch` prints for a new SMS from the box's printed rows. The table form
 * writes the one-row table and drops its header line; the JSON form walks the row's cells into one
 * object.
 */
#include "new_sms_output.h"

#include "api/json_escape.h"
#include "sms_box_output.h"

namespace {

QByteArray TableLine(const PrintedRows& rows) {
    QByteArray table;
    WriteRowTable(rows, [&table](QByteArrayView bytes) {
        table.append(bytes);
        return true;
    });
    // Skips up to and past the first line break, which ends the header. With no line break,
    // indexOf gives -1 and the whole text is kept.
    return table.sliced(table.indexOf('\n') + 1);
}

QByteArray JsonLine(const PrintedRows& rows) {
    QString line = QStringLiteral("{\"event\":\"sms.received\"");
    rows.walk([&](int num, const CellText& cell) {
        // Each column's name becomes a JSON key, and its cell text is escaped inside quotes.
        line += QStringLiteral(",\"num\":%1").arg(num);
        QString room;
        for (int column = 0; column < rows.columns.size(); ++column) {
            line += QStringLiteral(",\"%1\":\"").arg(rows.columns[column]);
            AppendJsonEscaped(cell(column, room), [&line](QStringView piece) { line += piece; });
            line += u'"';
        }
    });
    line += QStringLiteral("}\n");
    return line.toUtf8();
}

}  // namespace

QByteArray NewSmsLine(const SmsBox& box, int row, bool json) {
    const PrintedRows rows = SmsBoxRows(box, row, 1);
    return json ? JsonLine(rows) : TableLine(rows);
}
