/*
 * Exports the rows a view shows to a file. ShownRows wraps the model as printed rows, walked
 * lazily; ExportList picks CSV or JSON by the path and streams the output through ReplaceFile. A
 * failed write leaves the earlier file in place.
 */
#include "list_export.h"

#include <QAbstractItemModel>
#include <QIODevice>

#include "files/private_file.h"
#include "lists/list_facets.h"
#include "lists/printed_rows.h"

namespace {

// The rows `shown` shows, with the texts the window holds (whole, where the
// list shows a first line).
PrintedRows ShownRows(const QAbstractItemModel& shown, const ListColumns& columns) {
    PrintedRows rows{ColumnNames(columns), columns.num, {}};
    // The walk holds `shown` by reference, so the rows must not outlive the model; within
    // ExportList they do not.
    rows.walk = [&shown, columns](const RowVisitor& visit) {
        for (int row = 0; row < shown.rowCount(); ++row) {
            // The num is column 0's value as an int. Cell c reads the model column that the c-th
            // printed column names, into room.
            visit(shown.data(shown.index(row, 0)).toInt(), [&](int column, QString& room) {
                room = shown.data(shown.index(row, columns.printed[size_t(column)].column)).toString();
                return QStringView(room);
            });
        }
    };
    return rows;
}

}  // namespace

ExportFormat ExportFormatOf(const QString& path) {
    // "list.JSON" gives Json; "list.csv" or "list.txt" gives Csv.
    return path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive) ? ExportFormat::Json : ExportFormat::Csv;
}

bool ExportList(const QAbstractItemModel& shown, const ListFacets& facets, const QString& path, QString& why) {
    const PrintedRows rows = ShownRows(shown, facets.Columns());
    const auto write = [&rows, format = ExportFormatOf(path)](QIODevice& file) {
        // The sink reports whether the whole chunk was written; a false result makes the writer
        // report failure, and ReplaceFile then cancels.
        const Utf8Sink sink = [&file](QByteArrayView bytes) { return file.write(bytes.data(), bytes.size()) == bytes.size(); };
        return format == ExportFormat::Json ? WriteRowJson(rows, sink) : WriteRowCsv(rows, sink);
    };
    return ReplaceFile(path, write, why);
}
