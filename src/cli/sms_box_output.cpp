#include "sms_box_output.h"

#include "row_output.h"
#include "sms/sms_box.h"

namespace {

PrintedRows SmsBoxRows(const SmsBox& box, int first, int count) {
    const bool withChannel = box.Kind().hasChannel;
    PrintedRows printed{
        {QStringLiteral("phonenum"), QStringLiteral("port"), QStringLiteral("time")}, first, {}};
    if (withChannel) printed.columns.append(QStringLiteral("from"));
    printed.columns.append(QStringLiteral("message"));
    printed.rows.reserve(size_t(count));
    for (int row = first; row < first + count; ++row) {
        const SmsBoxRow& r = box.Row(row);
        QStringList texts{r.phoneNum, r.port, r.time};
        if (withChannel) texts.append(r.channel);
        texts.append(r.body);
        printed.rows.push_back(std::move(texts));
    }
    return printed;
}

}  // namespace

QString SmsBoxTable(const SmsBox& box, int first, int count) {
    return RowTable(SmsBoxRows(box, first, count));
}

QString SmsBoxJson(const SmsBox& box, int first, int count) {
    return RowJson(SmsBoxRows(box, first, count), JsonNum::Included);
}
