/*
 * Keeps the final delivery results as a model whose top row is the newest, backed by sendsms.txt
 * in the session's working directory. HarvestResults moves final records out of the shared
 * send-task table onto the top of the list and saves. EmptyBox and DeleteRow also save after every
 * change. Loading and saving run through RunFileWork, and the loaded_ flag set by a load decides
 * whether a save may overwrite the file. SendResultLine splits a file line into views, both for
 * loading and for SendResultFile's walk used in printing.
 */
#include "send_result_box.h"

#include <mutex>

#include "api/format_wide.h"
#include "on_the_spot.h"
#include "session.h"
#include "session_files.h"
#include "lists/list_roles.h"
#include "sms/box_file.h"
#include "sms/box_text.h"
#include "sms/result_records.h"
#include "sms/send_task_table.h"
#include "sms/sms_messages.h"
#include "text/fixed_text.h"

namespace {

constexpr ListColumn kColumns[] = {{SendResultBox::TaskIdColumn, u"taskid", u"taskid"},
                                   {SendResultBox::PhoneNumColumn, u"phonenum", u"phonenum"},
                                   {SendResultBox::PortColumn, u"port", u"port"},
                                   {SendResultBox::TimeColumn, u"time", u"time"},
                                   {SendResultBox::StateColumn, u"state", u"state"},
                                   {SendResultBox::MessageColumn, u"message body", u"message"}};
constexpr char16_t kSucceededState[] = u"succeed";
constexpr char16_t kFailedState[] = u"failed";
// The one result code stored as "succeed"; every other final code is stored as "failed".
constexpr int kDeliveredCode = 3;

// The four %s take the number, the port, the time and the message in that order; SelectionText
// passes four empty strings for a row out of range.
constexpr char16_t kSelectionTemplate[] = u"Send SMS to %s \r\nPort: %s   %s   \r\n%s";

// Which field of a file line each column of the list shows.
constexpr int kFieldOfColumn[SendResultBox::ColumnCount] = {0, 1, 2, 3, 6, 4, 5};
// The fields that are escaped in the file: the number, the port, the message.
constexpr bool kEscapedField[] = {false, false, true, true, false, false, true};

// The file's text: INDEX|TASKID|NUMBER|PORT|TIME|STATE|MESSAGE LF per row
// from the top. The number and port come from the gateway and may hold "|"
// or a line break, so they are escaped as the message is.
void WriteResultLines(BoxFileOut& out, const std::vector<SendResultRow>& newestLast) {
    // Rows are held oldest first, so walking them backward writes the top row first; e.g. three
    // rows get indexes 0, 1, 2 from newest to oldest.
    int position = 0;
    for (auto r = newestLast.rbegin(); r != newestLast.rend(); ++r, ++position) {
        out.WriteDecimal(position);
        for (const auto& [text, escaped] : {std::pair{&r->taskId, false}, {&r->phoneNum, true}, {&r->port, true},
                                            {&r->time, false}, {&r->state, false}, {&r->message, true}}) {
            out.Write(u"|");
            if (escaped) {
                out.WriteEscaped(*text);
            } else {
                out.Write(*text);
            }
        }
        out.Write(u"\n");
    }
}

}  // namespace

SendResultBox::SendResultBox(Session& session, QObject* parent)
    : NewestOnTopModel(parent), session_(session) {}

int SendResultBox::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SendResultBox::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SendResultRow& row = At(index.row());
    // Only the tone role and the display role are served; a failed row gets the alarm tone and any
    // other state gets none.
    if (role == kToneRole) return row.state == kFailedState ? QVariant(int(RowTone::Alarm)) : QVariant();
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case NumColumn: return NumText(index.row());
        case TaskIdColumn: return row.taskId;
        case PhoneNumColumn: return row.phoneNum;
        case PortColumn: return row.port;
        case MessageColumn: return row.message;
        case TimeColumn: return row.time;
        case StateColumn: return row.state;
        default: return {};
    }
}

QVariant SendResultBox::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount) {
        return {};
    }
    return PrintedColumns().CaptionOf(section);
}

ListColumns SendResultBox::PrintedColumns() { return {kColumns, JsonNum::Omitted}; }

bool SendResultBox::RowHolds(int row, const CaselessNeedle& needle) const {
    const SendResultRow& r = At(row);
    return AnyHolds({r.phoneNum, r.port, r.message, r.state}, needle);
}

QString SendResultBox::FilePath() const {
    return session_.WorkDir().filePath(Text(kSendResultFileName));
}

void SendResultBox::LoadBox(const std::function<void(bool)>& done) {
    // The path is computed here, on the calling thread, and captured by value, so the file work
    // touches no member of the box.
    RunFileWork(
        session_, this,
        [path = FilePath()](const std::atomic<bool>& stopping) {
            return ReadListFileRows<SendResultRow>(
                path, stopping, [](QStringView line, std::vector<QString>&) { return SendResultLine(line).Row(); });
        },
        [this, done](ListFileRows<SendResultRow> rows) {
            // A failed read leaves loaded_ false, which keeps every later SaveBox from writing
            // over the file.
            loaded_ = rows.read;
            ResetRows(std::move(rows));
            done(loaded_);
        });
}

bool SendResultBox::LoadBox() {
    return OnTheSpot(false, [this](std::function<void(bool)> done) { LoadBox(done); });
}

void SendResultBox::SaveBox() {
    // A file that could not be read is left as it is. An empty list that
    // cannot be written goes unreported: nothing was lost.
    if (!loaded_) {
        if (rowCount() > 0) session_.Log().WriteRunLog(Text(kSendSmsFileFailedLog));
        return;
    }
    // The rows are shared as they are now, together with a generation that RowsSaved receives once
    // the write is done.
    const RowsForSave shared = ShareRowsForSave();
    RunFileWork(
        session_, this,
        [rows = shared.rows, path = FilePath(),
         &log = session_.Log()](const std::atomic<bool>&) {
            QString why;
            // A failed write is logged only when there were rows to lose, as in the unloaded case
            // above; the completion ignores the returned bool.
            if (!WriteBoxFile(path, [&rows](BoxFileOut& out) { WriteResultLines(out, *rows); }, why) &&
                !rows->empty()) {
                log.WriteRunLog(Text(kSendSmsFileFailedLog));
            }
            return true;
        },
        [this, generation = shared.generation](bool) { RowsSaved(generation); });
}

void SendResultBox::HarvestResults() {
    SendTaskTable& table = session_.Tasks();
    // With try_to_lock, a pass while the poller holds the table is skipped rather than blocking; a
    // later call harvests what is left.
    std::unique_lock lock(table.Lock(), std::try_to_lock);
    if (!lock.owns_lock()) return;

    // Rows are collected first so the list changes and the file is written once per harvest.
    std::vector<SendResultRow> added;
    auto addRecord = [&](int taskId, QStringView text, SendTaskSlot& slot) {
        const ResultRecord record = SplitResultRecord(text);
        if (!record.final) return;
        added.push_back({QString::number(taskId), record.phoneNum, record.port, slot.message,
                         slot.sendTime,
                         Text(record.code == kDeliveredCode ? kSucceededState : kFailedState)});
        // Emptying the slot keeps a later harvest from adding it again; the record loop still
        // finishes this slot's remaining records.
        slot.state = SlotState::Empty;
    };
    for (int taskId = 0; taskId < kTaskIds; ++taskId) {
        for (int position = 0; position < kNumbersPerTask; ++position) {
            SendTaskSlot& slot = table.Slot(taskId, position);
            if (slot.state != SlotState::Sended || slot.resultCount == 0) continue;
            QStringView rest = slot.result;
            // resultCount records need resultCount - 1 separators, and the remainder is the last
            // record; e.g. count 2 and "1:555:3;2:666:4" give "1:555:3" then "2:666:4". If a
            // separator is missing, slicing stops and the remainder becomes one record.
            for (int piece = 1; piece < slot.resultCount; ++piece) {
                const qsizetype end = rest.indexOf(u';');
                if (end < 0) continue;
                addRecord(taskId, rest.first(end), slot);
                rest = rest.sliced(end + 1);
            }
            addRecord(taskId, rest, slot);
        }
    }
    if (added.empty()) return;
    AddOnTop(std::move(added));
    SaveBox();
}

void SendResultBox::EmptyBox() {
    ClearRows();
    SaveBox();
}

void SendResultBox::DeleteRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    RemoveAt(row);
    SaveBox();
}

QString SendResultBox::SelectionText(int row) const {
    if (row < 0 || row >= rowCount()) {
        return FormatWide(kSelectionTemplate, QString(), QString(), QString(), QString());
    }
    const SendResultRow& r = At(row);
    return FormatWide(kSelectionTemplate, r.phoneNum, r.port, r.time, r.message);
}

std::optional<SendResultFile> SendResultFile::Read(const Session& session) {
    // The text is kept whole in the object; every SendResultLine that ForEach hands out points
    // into it.
    std::optional<QString> text = ReadBoxFile(session.WorkDir().filePath(Text(kSendResultFileName)));
    if (!text) return std::nullopt;
    return SendResultFile(std::move(*text));
}

void SendResultFile::ForEach(const std::function<void(const SendResultLine&)>& visit) const {
    ForEachListFileLine(text_, [&visit](QStringView line, qsizetype) {
        visit(SendResultLine(line));
        return true;
    });
}

SendResultLine::SendResultLine(QStringView line) {
    // The line is split at six bars at most, so any later bar stays in the last field. A short
    // line such as "0|12|555" fills fields 0 to 2 and leaves the rest empty.
    int field = 0;
    for (; field < kFields - 1; ++field) {
        const qsizetype bar = line.indexOf(u'|');
        if (bar < 0) break;
        fields_[size_t(field)] = line.first(bar);
        line = line.sliced(bar + 1);
    }
    fields_[size_t(field)] = line;
}

QStringView SendResultLine::Text(SendResultBox::Column column, QString& room) const {
    const int field = kFieldOfColumn[column];
    return kEscapedField[field] ? UnescapeFromFile(fields_[size_t(field)], room) : fields_[size_t(field)];
}

SendResultRow SendResultLine::Row() const {
    // One room serves every column because each view is copied by toString before the next call
    // can overwrite room.
    QString room;
    const auto text = [&](SendResultBox::Column column) { return Text(column, room).toString(); };
    return {text(SendResultBox::TaskIdColumn), text(SendResultBox::PhoneNumColumn),
            text(SendResultBox::PortColumn),   text(SendResultBox::MessageColumn),
            text(SendResultBox::TimeColumn),   text(SendResultBox::StateColumn)};
}
