#include "send_result_output.h"

#include <QStringList>
#include <algorithm>
#include <array>

#include "api/json_escape.h"
#include "sms/send_result_box.h"

namespace {

// Every column but the message, which ends the line unpadded.
constexpr int kPaddedColumns = 6;
using TableLine = std::array<QString, kPaddedColumns + 1>;

QString OneLine(const QString& message) {
    QString out;
    out.reserve(message.size());
    for (const QChar c : message) {
        switch (c.unicode()) {
            case u'\\':
                out.append(u"\\\\");
                break;
            case u'\r':
                out.append(u"\\r");
                break;
            case u'\n':
                out.append(u"\\n");
                break;
            default:
                out.append(c);
        }
    }
    return out;
}

TableLine LineOf(const SendResultBox& box, int row) {
    const SendResultRow& r = box.Row(row);
    return {QString::number(row), r.taskId, r.phoneNum, r.port, r.time, r.state,
            OneLine(r.message)};
}

}  // namespace

QString SendResultTable(const SendResultBox& box, int first, int count) {
    std::vector<TableLine> lines{{QStringLiteral("num"), QStringLiteral("taskid"),
                                  QStringLiteral("phonenum"), QStringLiteral("port"),
                                  QStringLiteral("time"), QStringLiteral("state"),
                                  QStringLiteral("message")}};
    for (int row = first; row < first + count; ++row) lines.push_back(LineOf(box, row));
    std::array<qsizetype, kPaddedColumns> widths{};
    for (const TableLine& line : lines) {
        for (int i = 0; i < kPaddedColumns; ++i) widths[i] = std::max(widths[i], line[i].size());
    }
    QStringList out;
    for (const TableLine& line : lines) {
        QString text;
        for (int i = 0; i < kPaddedColumns; ++i)
            text += line[i].leftJustified(widths[i]) + QStringLiteral("  ");
        out.append(text + line[kPaddedColumns]);
    }
    return out.join(u'\n');
}

QString SendResultJson(const SendResultBox& box, int first, int count) {
    QStringList entries;
    for (int row = first; row < first + count; ++row) {
        const SendResultRow& r = box.Row(row);
        entries.append(QStringLiteral("{\"taskid\":\"%1\",\"phonenum\":\"%2\",\"port\":\"%3\","
                                      "\"time\":\"%4\",\"state\":\"%5\",\"message\":\"%6\"}")
                           .arg(JsonEscape(r.taskId), JsonEscape(r.phoneNum), JsonEscape(r.port),
                                JsonEscape(r.time), JsonEscape(r.state), JsonEscape(r.message)));
    }
    return u'[' + entries.join(u',') + u']';
}
