#include "send_result_output.h"

#include "row_output.h"
#include "sms/send_result_box.h"

namespace {

PrintedRows SendResultRows(const SendResultBox& box, int first, int count) {
    PrintedRows printed{
        {QStringLiteral("taskid"), QStringLiteral("phonenum"), QStringLiteral("port"),
         QStringLiteral("time"), QStringLiteral("state"), QStringLiteral("message")},
        first,
        {}};
    printed.rows.reserve(size_t(count));
    for (int row = first; row < first + count; ++row) {
        const SendResultRow& r = box.Row(row);
        printed.rows.push_back({r.taskId, r.phoneNum, r.port, r.time, r.state, r.message});
    }
    return printed;
}

}  // namespace

QString SendResultTable(const SendResultBox& box, int first, int count) {
    return RowTable(SendResultRows(box, first, count));
}

QString SendResultJson(const SendResultBox& box, int first, int count) {
    return RowJson(SendResultRows(box, first, count), JsonNum::Omitted);
}
