#pragma once

#include <QIODevice>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>
#include <optional>

#include "sms/newest_on_top_model.h"

// The list files (sendsms.txt, recvsms.txt, recvsms_Tx.txt): UTF-16
// little-endian units after the byte-order mark FF FE, read and written whole.

// The text of the file after its byte-order mark. A missing file is created
// empty. Nothing when the file cannot be opened, or when it holds bytes but
// not the mark first: that is no list file (one saved in another encoding,
// say), and it must be neither read as empty nor overwritten.
std::optional<QString> ReadBoxFile(const QString& path);

// Replaces the file with the mark followed by `text`, atomically (the old
// file stays whole when this fails). False, with the reason in `why`, when
// it could not be written.
bool WriteBoxFile(const QString& path, QStringView text, QString& why);

// Where a list file's text is written piece by piece, through a buffer of
// bounded size, so that saving a large box never holds its text twice.
class BoxFileOut {
public:
    explicit BoxFileOut(QIODevice& file) : file_(file) {}
    // Room for `units` more units; Advance(end) says where the writing there ended.
    char16_t* Reserve(qsizetype units);
    void Advance(const char16_t* end) { used_ = end - buffer_.data(); }
    void Write(QStringView text);
    // `text` escaped as the list files keep the gateway's texts.
    void WriteEscaped(QStringView text);
    // The decimal digits of `value`, 0 or more.
    void WriteDecimal(int value);
    // Writes out what the buffer holds; false once any write failed.
    bool Flush();

private:
    QIODevice& file_;
    std::vector<char16_t> buffer_;
    qsizetype used_ = 0;
    bool failed_ = false;
};

// The same as above with the text written by `write`.
bool WriteBoxFile(const QString& path, const std::function<void(BoxFileOut&)>& write, QString& why);

// Calls `visit(line, bar)` for each line of a list file's text that holds a
// "|", top first: the line without its LF, and where its first "|" is (its
// num is the text before it). Stops when `visit` returns false.
template <class Visit>
void ForEachListFileLine(QStringView text, Visit visit) {
    // Searches for one unit, which Qt does many units at a time.
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) end = text.size();
        const QStringView line = text.sliced(start, end - start);
        start = end + 1;
        const qsizetype bar = line.indexOf(u'|');
        if (bar >= 0 && !visit(line, bar)) return;
    }
}

// The rows of a list file: `readLine(line, texts)` makes one of each line
// that holds a "|". Rows of a type with `kViewsFileText` may point into the
// file's text, which the rows then keep; `texts` takes any other text they
// point into. Gives up, as unread, once `stopping` turns true.
template <class Row, class ReadLine>
ListFileRows<Row> ReadListFileRows(const QString& path, const std::atomic<bool>& stopping,
                                   ReadLine readLine) {
    ListFileRows<Row> rows;
    const std::optional<QString> text = ReadBoxFile(path);
    if (!text) return rows;
    if constexpr (requires { Row::kViewsFileText; }) rows.texts.push_back(*text);
    // Made at its size: a growing array would leave its outgrown copies in
    // the heap, as much memory again as the rows take.
    qsizetype count = 0;
    ForEachListFileLine(*text, [&count](QStringView, qsizetype) { return ++count > 0; });
    rows.newestLast.reserve(size_t(count));
    bool stopped = false;
    ForEachListFileLine(*text, [&](QStringView line, qsizetype bar) {
        stopped = stopping.load(std::memory_order_relaxed);
        if (stopped) return false;
        NoteNumText(rows.nums, int(rows.newestLast.size()), line.first(bar));
        rows.newestLast.push_back(readLine(line, rows.texts));
        return true;
    });
    if (stopped) return {};
    std::reverse(rows.newestLast.begin(), rows.newestLast.end());
    rows.read = true;
    return rows;
}
