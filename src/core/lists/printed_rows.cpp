#include "printed_rows.h"

#include <QByteArray>
#include <algorithm>
#include <string>
#include <vector>

#include "api/json_escape.h"
#include "sms/box_text.h"

namespace {

// Text on its way to a sink as UTF-8, a chunk at a time.
class Utf8Out {
public:
    explicit Utf8Out(const Utf8Sink& sink) : sink_(sink) {}

    std::u16string& Text() { return pending_; }
    void Append(QStringView text) { pending_.append(text.utf16(), size_t(text.size())); }
    // Called between rows, so that a chunk never ends inside a character.
    void RowDone() {
        if (pending_.size() >= kChunkUnits) Flush();
    }
    // Writes what is pending; whether everything written went through.
    bool Finish() {
        Flush();
        return written_;
    }

private:
    static constexpr size_t kChunkUnits = 256 * 1024;

    void Flush() {
        // After a failed write the rest is dropped: the output is lost anyway.
        if (written_ && !pending_.empty()) written_ = sink_(QStringView(pending_).toUtf8());
        pending_.clear();
    }

    const Utf8Sink& sink_;
    std::u16string pending_;
    bool written_ = true;
};

// Whether a unit stands for itself on a terminal line. Line breaks and
// backslashes are written out, and every other control character (which a
// sender could use to drive the operator's terminal) as \xNN.
bool StandsForItself(char16_t unit) { return unit >= 0x20 && unit != u'\\' && unit != 0x7F; }

// How a unit that does not stand for itself is written; `room` holds a \xNN.
QStringView WrittenOut(char16_t unit, char16_t (&room)[4]) {
    switch (unit) {
        case u'\\': return u"\\\\";
        case u'\r': return u"\\r";
        case u'\n': return u"\\n";
        default:
            static constexpr char16_t kHex[] = u"0123456789ABCDEF";
            room[0] = u'\\';
            room[1] = u'x';
            room[2] = kHex[unit >> 4];
            room[3] = kHex[unit & 0xF];
            return QStringView(room, 4);
    }
}

qsizetype OneLineSize(QStringView text) {
    qsizetype size = text.size();
    char16_t room[4];
    for (const QChar c : text) {
        if (!StandsForItself(c.unicode())) size += WrittenOut(c.unicode(), room).size() - 1;
    }
    return size;
}

// Appends `text` on one line, the units that stand for themselves a run at a time.
void AppendOneLine(std::u16string& out, QStringView text) {
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    qsizetype run = 0;
    char16_t room[4];
    for (qsizetype i = 0; i < size; ++i) {
        if (StandsForItself(units[i])) continue;
        out.append(units + run, size_t(i - run));
        const QStringView written = WrittenOut(units[i], room);
        out.append(written.utf16(), size_t(written.size()));
        run = i + 1;
    }
    out.append(units + run, size_t(size - run));
}

// The digits of a row's num.
constexpr int kMostDigits = 11;

QStringView NumText(char16_t (&digits)[kMostDigits], int num) {
    return QStringView(digits, CopyDecimal(digits, num) - digits);
}

void AppendPadding(std::u16string& out, qsizetype written, qsizetype width) {
    out.append(size_t(std::max<qsizetype>(width - written, 0)) + 2, u' ');
}

// Appends `text` as a CSV field.
void AppendCsvField(std::u16string& out, QStringView text) {
    const bool quoted = std::ranges::any_of(text, [](QChar c) {
        return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
    });
    if (!quoted) {
        out.append(text.utf16(), size_t(text.size()));
        return;
    }
    out.push_back(u'"');
    for (const QChar c : text) {
        if (c == u'"') out.push_back(u'"');
        out.push_back(c.unicode());
    }
    out.push_back(u'"');
}

}  // namespace

QStringList ColumnNames(const ListColumns& columns) {
    QStringList names;
    for (const ListColumn& column : columns.printed) names.append(QString::fromUtf16(column.name));
    return names;
}

bool WriteRowTable(const PrintedRows& rows, const Utf8Sink& sink) {
    const QStringList header = QStringList{QStringLiteral("num")} + rows.columns;
    // Every column but the last, which ends the line unpadded.
    const qsizetype padded = rows.columns.size();
    std::vector<qsizetype> widths(static_cast<size_t>(padded));
    for (qsizetype i = 0; i < padded; ++i) widths[size_t(i)] = header[i].size();
    QString room;
    rows.walk([&](int num, const CellText& cell) {
        char16_t digits[kMostDigits];
        widths[0] = std::max(widths[0], NumText(digits, num).size());
        for (qsizetype i = 1; i < padded; ++i) {
            widths[size_t(i)] = std::max(widths[size_t(i)], OneLineSize(cell(int(i) - 1, room)));
        }
    });

    Utf8Out out(sink);
    std::u16string& text = out.Text();
    for (qsizetype i = 0; i < padded; ++i) {
        out.Append(header[i]);
        AppendPadding(text, header[i].size(), widths[size_t(i)]);
    }
    out.Append(header.last());
    text.push_back(u'\n');
    rows.walk([&](int num, const CellText& cell) {
        char16_t digits[kMostDigits];
        const QStringView numText = NumText(digits, num);
        out.Append(numText);
        AppendPadding(text, numText.size(), widths[0]);
        for (qsizetype i = 1; i <= padded; ++i) {
            const size_t start = text.size();
            AppendOneLine(text, cell(int(i) - 1, room));
            if (i < padded) AppendPadding(text, qsizetype(text.size() - start), widths[size_t(i)]);
        }
        text.push_back(u'\n');
        out.RowDone();
    });
    return out.Finish();
}

bool WriteRowJson(const PrintedRows& rows, const Utf8Sink& sink) {
    Utf8Out out(sink);
    std::u16string& text = out.Text();
    text.push_back(u'[');
    bool first = true;
    QString room;
    rows.walk([&](int num, const CellText& cell) {
        if (!first) text.push_back(u',');
        first = false;
        text.push_back(u'{');
        if (rows.num == JsonNum::Included) {
            char16_t digits[kMostDigits];
            out.Append(u"\"num\":");
            out.Append(NumText(digits, num));
            if (!rows.columns.isEmpty()) text.push_back(u',');
        }
        for (qsizetype c = 0; c < rows.columns.size(); ++c) {
            if (c > 0) text.push_back(u',');
            text.push_back(u'"');
            out.Append(rows.columns[c]);
            out.Append(u"\":\"");
            AppendJsonEscaped(cell(int(c), room), [&out](QStringView piece) { out.Append(piece); });
            text.push_back(u'"');
        }
        text.push_back(u'}');
        out.RowDone();
    });
    out.Append(u"]\n");
    return out.Finish();
}

bool WriteRowCsv(const PrintedRows& rows, const Utf8Sink& sink) {
    Utf8Out out(sink);
    std::u16string& text = out.Text();
    QStringList header = rows.columns;
    if (rows.num == JsonNum::Included) header.prepend(QStringLiteral("num"));
    for (qsizetype c = 0; c < header.size(); ++c) {
        if (c > 0) text.push_back(u',');
        AppendCsvField(text, header[c]);
    }
    out.Append(u"\r\n");
    QString room;
    rows.walk([&](int num, const CellText& cell) {
        if (rows.num == JsonNum::Included) {
            char16_t digits[kMostDigits];
            out.Append(NumText(digits, num));
            if (!rows.columns.isEmpty()) text.push_back(u',');
        }
        for (qsizetype c = 0; c < rows.columns.size(); ++c) {
            if (c > 0) text.push_back(u',');
            AppendCsvField(text, cell(int(c), room));
        }
        out.Append(u"\r\n");
        out.RowDone();
    });
    return out.Finish();
}
