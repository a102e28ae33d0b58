#include "send_result_output.h"

#include "sms/send_result_box.h"

namespace {

PrintedRows Printed(int firstNum, std::function<void(const std::function<void(const SendResultRow&)>&)> rows) {
    PrintedRows printed{
        {QStringLiteral("taskid"), QStringLiteral("phonenum"), QStringLiteral("port"),
         QStringLiteral("time"), QStringLiteral("state"), QStringLiteral("message")},
        firstNum,
        {}};
    printed.walk = [rows = std::move(rows)](const RowVisitor& visit) {
        rows([&](const SendResultRow& r) {
            const QString* const texts[] = {&r.taskId, &r.phoneNum, &r.port, &r.time, &r.state, &r.message};
            visit([&texts](int column) { return *texts[column]; });
        });
    };
    return printed;
}

}  // namespace

PrintedRows SendResultRows(const SendResultBox& box, int first, int count) {
    return Printed(first, [&box, first, count](const std::function<void(const SendResultRow&)>& visit) {
        for (int row = first; row < first + count; ++row) visit(box.Row(row));
    });
}

PrintedRows SendResultRows(const SendResultFile& file) {
    return Printed(0, [&file](const std::function<void(const SendResultRow&)>& visit) { file.ForEach(visit); });
}
