/*
 * Sends a list's rows to standard output in the format the options chose.
 */
#include "row_output.h"

#include <cstdio>

#include "cli_options.h"

void PrintRows(const GlobalOptions& options, const PrintedRows& rows) {
    const Utf8Sink toStdout = [](QByteArrayView bytes) {
        // The sink reports success only when every byte was written.
        return std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    };
    switch (options.ListFormat()) {
        case OutputFormat::Table: WriteRowTable(rows, toStdout); break;
        case OutputFormat::Json: WriteRowJson(rows, toStdout); break;
        case OutputFormat::Csv: WriteRowCsv(rows, toStdout); break;
    }
}
