#include "send_result_box.h"

#include <mutex>

#include "api/format_wide.h"
#include "on_the_spot.h"
#include "session.h"
#include "session_files.h"
#include "sms/box_file.h"
#include "sms/box_text.h"
#include "sms/result_records.h"
#include "sms/send_task_table.h"
#include "sms/sms_messages.h"
#include "text/fixed_text.h"

namespace {

constexpr const char16_t* kColumnCaptions[SendResultBox::ColumnCount] = {
    u"num", u"taskid", u"phonenum", u"port", u"message body", u"time", u"state"};
constexpr char16_t kSucceededState[] = u"succeed";
constexpr char16_t kFailedState[] = u"failed";
constexpr int kDeliveredCode = 3;

// position, task id, number, port, time, state, escaped message
constexpr char16_t kLineTemplate[] = u"%d|%s|%s|%s|%s|%s|%s\n";
constexpr char16_t kSelectionTemplate[] = u"Send SMS to %s \r\nPort: %s   %s   \r\n%s";
constexpr int kLineFields = 7;

// A file line split at its first six "|"; fields a short line lacks stay empty.
SendResultRow ReadLine(QStringView line) {
    QStringView fields[kLineFields];
    int field = 0;
    for (; field < kLineFields - 1; ++field) {
        const qsizetype bar = line.indexOf(u'|');
        if (bar < 0) break;
        fields[field] = line.first(bar);
        line = line.sliced(bar + 1);
    }
    fields[field] = line;
    return {fields[1].toString(), UnescapeFromFile(fields[2]), UnescapeFromFile(fields[3]),
            UnescapeFromFile(fields[6]), fields[4].toString(), fields[5].toString()};
}

// The file's text: one line per row from the top.
QString FileText(const std::vector<SendResultRow>& newestLast) {
    QString text;
    int position = 0;
    for (auto r = newestLast.rbegin(); r != newestLast.rend(); ++r, ++position) {
        // The number and port come from the gateway and may hold "|" or a line break.
        text += FormatWide(kLineTemplate, position, r->taskId, EscapeForFile(r->phoneNum),
                           EscapeForFile(r->port), r->time, r->state, EscapeForFile(r->message));
    }
    return text;
}

}  // namespace

SendResultBox::SendResultBox(Session& session, QObject* parent)
    : NewestOnTopModel(parent), session_(session) {}

int SendResultBox::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SendResultBox::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) return {};
    const SendResultRow& row = At(index.row());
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
    return Text(kColumnCaptions[section]);
}

QString SendResultBox::FilePath() const {
    return session_.WorkDir().filePath(Text(kSendResultFileName));
}

void SendResultBox::LoadBox(const std::function<void(bool)>& done) {
    RunFileWork(
        session_, this,
        [path = FilePath()](const std::atomic<bool>& stopping) {
            return ReadListFileRows<SendResultRow>(
                path, stopping, [](QStringView line, std::vector<QString>&) { return ReadLine(line); });
        },
        [this, done](ListFileRows<SendResultRow> rows) {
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
    const RowsForSave shared = ShareRowsForSave();
    RunFileWork(
        session_, this,
        [rows = shared.rows, path = FilePath(),
         &log = session_.Log()](const std::atomic<bool>&) {
            QString why;
            if (!WriteBoxFile(path, FileText(*rows), why) && !rows->empty()) {
                log.WriteRunLog(Text(kSendSmsFileFailedLog));
            }
            return true;
        },
        [this, generation = shared.generation](bool) { RowsSaved(generation); });
}

void SendResultBox::HarvestResults() {
    SendTaskTable& table = session_.Tasks();
    std::unique_lock lock(table.Lock(), std::try_to_lock);
    if (!lock.owns_lock()) return;

    std::vector<SendResultRow> added;
    auto addRecord = [&](int taskId, QStringView text, SendTaskSlot& slot) {
        const ResultRecord record = SplitResultRecord(text);
        if (!record.final) return;
        added.push_back({QString::number(taskId), record.phoneNum, record.port, slot.message,
                         slot.sendTime,
                         Text(record.code == kDeliveredCode ? kSucceededState : kFailedState)});
        slot.state = SlotState::Empty;
    };
    for (int taskId = 0; taskId < kTaskIds; ++taskId) {
        for (int position = 0; position < kNumbersPerTask; ++position) {
            SendTaskSlot& slot = table.Slot(taskId, position);
            if (slot.state != SlotState::Sended || slot.resultCount == 0) continue;
            QStringView rest = slot.result;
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
    std::optional<QString> text = ReadBoxFile(session.WorkDir().filePath(Text(kSendResultFileName)));
    if (!text) return std::nullopt;
    return SendResultFile(std::move(*text));
}

void SendResultFile::ForEach(const std::function<void(const SendResultRow&)>& visit) const {
    ForEachListFileLine(text_, [&visit](QStringView line, qsizetype) {
        visit(ReadLine(line));
        return true;
    });
}
