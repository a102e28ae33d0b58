/*
 * Splits a querytxsms result record "port:number:code" and checks a run of them. A record is final
 * only when its code is 3 or 4.
 */
#include "result_records.h"

#include "text/decimal_value.h"

namespace {
constexpr int kDelivered = 3;
constexpr int kNotDelivered = 4;
}  // namespace

ResultRecord SplitResultRecord(QStringView record) {
    ResultRecord split;
    const qsizetype first = record.indexOf(u':');
    // A record cut short keeps the fields it has and is not final.
    if (first < 0) {
        split.port = record.toString();
        return split;
    }
    split.port = record.first(first).toString();
    const qsizetype second = record.indexOf(u':', first + 1);
    if (second < 0) {
        split.phoneNum = record.sliced(first + 1).toString();
        return split;
    }
    split.phoneNum = record.sliced(first + 1, second - first - 1).toString();
    const long long code = DecimalValue(record.sliced(second + 1));
    split.final = code == kDelivered || code == kNotDelivered;
    if (split.final) split.code = int(code);
    return split;
}

bool ValidateResults(int count, QStringView records) {
    if (count < 1) return false;
    // Each of the first count - 1 records must end in ";" and be final; the rest must form one
    // final record.
    for (int piece = 1; piece < count; ++piece) {
        const qsizetype end = records.indexOf(u';');
        if (end < 0 || !SplitResultRecord(records.first(end)).final) return false;
        records = records.sliced(end + 1);
    }
    return SplitResultRecord(records).final;
}
