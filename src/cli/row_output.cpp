#include "row_output.h"

#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "api/json_escape.h"
#include "cli_options.h"
#include "sms/box_text.h"

namespace {

// Text on its way to standard output as UTF-8, a chunk at a time.
class Utf8Out {
public:
    ~Utf8Out() { Flush(); }

    std::u16string& Text() { return pending_; }
    void Append(QStringView text) { pending_.append(text.utf16(), size_t(text.size())); }
    // Called between rows, so that a chunk never ends inside a character.
    void RowDone() {
        if (pending_.size() >= kChunkUnits) Flush();
    }

private:
    static constexpr size_t kChunkUnits = 256 * 1024;

    void Flush() {
        const QByteArray bytes = QStringView(pending_).toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        pending_.clear();
    }

    std::u16string pending_;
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
constexpr int kMostDigits = 10;

void AppendPadding(std::u16string& out, qsizetype written, qsizetype width) {
    out.append(size_t(std::max<qsizetype>(width - written, 0)) + 2, u' ');
}

}  // namespace

void PrintRowTable(const PrintedRows& printed) {
    const QStringList header = QStringList{QStringLiteral("num")} + printed.columns;
    // Every column but the message, which ends the line unpadded.
    const qsizetype padded = printed.columns.size();
    std::vector<qsizetype> widths(static_cast<size_t>(padded));
    for (qsizetype i = 0; i < padded; ++i) widths[size_t(i)] = header[i].size();
    int num = printed.firstNum;
    QString room;
    printed.walk([&](const CellText& cell) {
        char16_t digits[kMostDigits];
        widths[0] = std::max(widths[0], qsizetype(CopyDecimal(digits, num++) - digits));
        for (qsizetype i = 1; i < padded; ++i) {
            widths[size_t(i)] = std::max(widths[size_t(i)], OneLineSize(cell(int(i) - 1, room)));
        }
    });

    Utf8Out out;
    std::u16string& text = out.Text();
    for (qsizetype i = 0; i < padded; ++i) {
        out.Append(header[i]);
        AppendPadding(text, header[i].size(), widths[size_t(i)]);
    }
    out.Append(header.last());
    text.push_back(u'\n');
    num = printed.firstNum;
    printed.walk([&](const CellText& cell) {
        char16_t digits[kMostDigits];
        const QStringView numText(digits, CopyDecimal(digits, num++) - digits);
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
}

void PrintRowJson(const PrintedRows& printed, JsonNum num) {
    Utf8Out out;
    std::u16string& text = out.Text();
    text.push_back(u'[');
    int position = printed.firstNum;
    bool first = true;
    QString room;
    printed.walk([&](const CellText& cell) {
        if (!first) text.push_back(u',');
        first = false;
        text.push_back(u'{');
        if (num == JsonNum::Included) out.Append(QStringLiteral("\"num\":%1,").arg(position));
        ++position;
        for (qsizetype c = 0; c < printed.columns.size(); ++c) {
            if (c > 0) text.push_back(u',');
            text.push_back(u'"');
            out.Append(printed.columns[c]);
            out.Append(u"\":\"");
            AppendJsonEscaped(cell(int(c), room), [&out](QStringView piece) { out.Append(piece); });
            text.push_back(u'"');
        }
        text.push_back(u'}');
        out.RowDone();
    });
    out.Append(u"]\n");
}

void PrintRows(const GlobalOptions& options, const PrintedRows& printed, JsonNum num) {
    if (options.json) {
        PrintRowJson(printed, num);
    } else {
        PrintRowTable(printed);
    }
}
