#include "row_output.h"

#include <algorithm>

#include "api/json_escape.h"

namespace {

// A text on one line of a terminal: line breaks and backslashes written out,
// and every other control character (which a sender could use to drive the
// operator's terminal) as \xNN.
QString OneLine(const QString& message) {
    QString out;
    out.reserve(message.size());
    for (const QChar c : message) {
        const char16_t unit = c.unicode();
        switch (unit) {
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
                if (unit < 0x20 || unit == 0x7F) {
                    out.append(u"\\x").append(QString::number(unit, 16).toUpper().rightJustified(2, u'0'));
                } else {
                    out.append(c);
                }
        }
    }
    return out;
}

}  // namespace

QString RowTable(const PrintedRows& printed) {
    std::vector<QStringList> lines{QStringList{QStringLiteral("num")} + printed.columns};
    lines.reserve(printed.rows.size() + 1);
    for (size_t i = 0; i < printed.rows.size(); ++i) {
        QStringList line{QString::number(printed.firstNum + int(i))};
        for (const QString& text : printed.rows[i]) line.append(OneLine(text));
        lines.push_back(std::move(line));
    }
    // Every column but the message, which ends the line unpadded.
    const qsizetype padded = printed.columns.size();
    QList<qsizetype> widths(padded, 0);
    for (const QStringList& line : lines) {
        for (qsizetype i = 0; i < padded; ++i) widths[i] = std::max(widths[i], line[i].size());
    }
    QStringList out;
    out.reserve(qsizetype(lines.size()));
    for (const QStringList& line : lines) {
        QString text;
        for (qsizetype i = 0; i < padded; ++i)
            text += line[i].leftJustified(widths[i]) + QStringLiteral("  ");
        out.append(text + line.last());
    }
    return out.join(u'\n');
}

QString RowJson(const PrintedRows& printed, JsonNum num) {
    QStringList objects;
    objects.reserve(qsizetype(printed.rows.size()));
    for (size_t i = 0; i < printed.rows.size(); ++i) {
        QStringList members;
        if (num == JsonNum::Included)
            members.append(QStringLiteral("\"num\":%1").arg(printed.firstNum + int(i)));
        const QStringList& texts = printed.rows[i];
        for (qsizetype c = 0; c < printed.columns.size(); ++c) {
            members.append(
                QStringLiteral("\"%1\":\"%2\"").arg(printed.columns[c], JsonEscape(texts[c])));
        }
        objects.append(u'{' + members.join(u',') + u'}');
    }
    return u'[' + objects.join(u',') + u']';
}
