#include "send_result_output.h"

#include "sms/send_result_box.h"

namespace {

// The list's columns in the order printed.
constexpr SendResultBox::Column kPrinted[] = {SendResultBox::TaskIdColumn, SendResultBox::PhoneNumColumn,
                                              SendResultBox::PortColumn,   SendResultBox::TimeColumn,
                                              SendResultBox::StateColumn,  SendResultBox::MessageColumn};

PrintedRows Printed(int firstNum) {
    return {{QStringLiteral("taskid"), QStringLiteral("phonenum"), QStringLiteral("port"),
             QStringLiteral("time"), QStringLiteral("state"), QStringLiteral("message")},
            firstNum,
            {}};
}

}  // namespace

PrintedRows SendResultRows(const SendResultBox& box, int first, int count) {
    PrintedRows printed = Printed(first);
    printed.walk = [&box, first, count](const RowVisitor& visit) {
        for (int row = first; row < first + count; ++row) {
            visit([&](int column, QString& room) {
                room = box.data(box.index(row, kPrinted[column]), Qt::DisplayRole).toString();
                return QStringView(room);
            });
        }
    };
    return printed;
}

PrintedRows SendResultRows(const SendResultFile& file) {
    PrintedRows printed = Printed(0);
    printed.walk = [&file](const RowVisitor& visit) {
        file.ForEach([&visit](const SendResultLine& line) {
            visit([&line](int column, QString& room) { return line.Text(kPrinted[column], room); });
        });
    };
    return printed;
}
