#include "sms_box_output.h"

#include <array>

#include "sms/sms_box.h"

namespace {

constexpr std::array kPrintedFields{SmsBoxLine::PhoneNumField, SmsBoxLine::PortField, SmsBoxLine::TimeField,
                                    SmsBoxLine::ChannelField, SmsBoxLine::BodyField};

PrintedRows Printed(const SmsBoxKind& kind, int firstNum,
                    std::function<void(const std::function<void(const SmsBoxLine&)>&)> lines) {
    const bool withChannel = kind.hasChannel;
    PrintedRows printed{
        {QStringLiteral("phonenum"), QStringLiteral("port"), QStringLiteral("time")}, firstNum, {}};
    if (withChannel) printed.columns.append(QStringLiteral("from"));
    printed.columns.append(QStringLiteral("message"));
    printed.walk = [withChannel, lines = std::move(lines)](const RowVisitor& visit) {
        lines([&](const SmsBoxLine& line) {
            visit([&](int column, QString& room) {
                // Without the "from" column, the message is the fourth.
                if (!withChannel && column >= 3) ++column;
                return line.Text(kPrintedFields[size_t(column)], room);
            });
        });
    };
    return printed;
}

}  // namespace

PrintedRows SmsBoxRows(const SmsBox& box, int first, int count) {
    return Printed(box.Kind(), first, [&box, first, count](const std::function<void(const SmsBoxLine&)>& visit) {
        for (int row = first; row < first + count; ++row) visit(box.Line(row));
    });
}

PrintedRows SmsBoxRows(const SmsBoxFile& file) {
    return Printed(file.Kind(), 0, [&file](const std::function<void(const SmsBoxLine&)>& visit) {
        file.ForEach(visit);
    });
}
