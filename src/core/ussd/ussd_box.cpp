/*
 * Keeps one port's USSD records from the gateway as a table model of rows_, kept in the order they
 * arrived. Fetch posts rxussd from a begin time and TakeIn checks the reply. AddRecords then reads
 * each record after the head's ';' with ReadUssdRecord, drops those recent_ already holds, appends
 * the rest and moves the port's begin-time file on to the newest time. DeleteChecked turns ticked
 * rows into delete requests that DeleteNext posts one at a time, then empties the list and fetches
 * the port from the beginning. Each operation has a blocking twin through OnTheSpot, and Clear
 * empties rows_ and recent_ together.
 */
#include "ussd_box.h"

#include <algorithm>
#include <array>

#include "api/device_exchange.h"
#include "api/format_wide.h"
#include "api/requests.h"
#include "device/port_state.h"
#include "on_the_spot.h"
#include "session.h"
#include "session_exchange.h"
#include "sms/begin_time_file.h"
#include "sms/box_records.h"
#include "sms/command_exchange.h"
#include "sms/sms_messages.h"
#include "text/decimal_value.h"
#include "text/device_time.h"
#include "text/fixed_text.h"
#include "ussd/ussd_messages.h"

namespace {

// One entry per Column value, in enum order, because headerData looks the caption up by section.
constexpr ListColumn kColumns[] = {{UssdBox::NumColumn, u"num", u"num"},
                                   {UssdBox::PortColumn, u"port", u"port"},
                                   {UssdBox::TimeColumn, u"time", u"time"},
                                   {UssdBox::SendBodyColumn, u"send body", u"sendbody"},
                                   {UssdBox::StateColumn, u"state", u"state"},
                                   {UssdBox::RecvBodyColumn, u"recv body", u"recvbody"}};
// FormatWide fills the two %s with a row's send body and receive body.
constexpr char16_t kSelectionTemplate[] = u"Sendbody: %s \r\nRecvbody: %s  ";
// %d takes the 1-based port: port 3 uses Config_Ussd_3.txt.
constexpr char16_t kBeginTimeFileTemplate[] = u"Config_Ussd_%d.txt";
constexpr char16_t kFieldBar = u'|';
// A state field of exactly "1" shows as succeed; any other text, empty included, shows as fail.
constexpr QStringView kSucceeded = u"1";
// A port change above this port resets the begin times of every port.
constexpr int kFirstPortsResetAlways = 16;

// Port 0 means no box port: such a box has no begin-time file and no port state to check.
bool IsBoxPort(int port) { return port >= 1 && port <= kMaxPorts; }

// One record of an rxussd reply: PORT|NUM|TIME|SENDBODY|STATE|RECVBODY, the
// port 0-based. The first five bars end the first five fields; the receive
// body takes the rest, bars included. A record short of bars leaves the
// fields after its last bar empty and gives its remaining text to the
// receive body.
struct FetchedRecord {
    QStringView time;
    UssdRecord row;
};

// For "2|15|T|*100#|1|a|b" this gives port "3", num "15", time T shown as is, send body "*100#",
// state succeed and receive body "a|b".
FetchedRecord ReadUssdRecord(QStringView record) {
    std::array<QStringView, 5> fields;
    // from stays just after the last bar found, so the receive body starts there. A record with no
    // bar leaves every field empty and becomes all receive body.
    qsizetype from = 0;
    for (QStringView& field : fields) {
        const qsizetype bar = record.indexOf(kFieldBar, from);
        if (bar < 0) break;
        field = record.sliced(from, bar - from);
        from = bar + 1;
    }
    FetchedRecord read;
    // The raw time is kept for the duplicate check and the begin time; the row gets its display
    // form.
    read.time = fields[2];
    // The gateway's port field is 0-based: "0" becomes "1" below.
    read.row.num = fields[1].toString();
    // A record without a port field names no port (not port 1).
    read.row.port = fields[0].isEmpty() ? QString() : QString::number(DecimalValue(fields[0]) + 1);
    // A time that is not 14 digits is shown as received.
    read.row.time = ToDisplayTime(fields[2]);
    read.row.sendBody = fields[3].toString();
    read.row.state = fields[4] == kSucceeded ? QStringLiteral("succeed") : QStringLiteral("fail");
    read.row.recvBody = record.sliced(from).toString();
    return read;
}

// What tells one record from another besides its time, as a digest.
size_t RecordKey(const UssdRecord& row) {
    // The time is left out because recent_ files each key under its own time. Together they tell a
    // re-fetched record from a new one of the same second.
    return qHashMulti(0, row.num, row.port, row.sendBody, row.state, row.recvBody);
}

}  // namespace

UssdBox::UssdBox(Session& session, std::uint8_t port, QObject* parent)
    : QAbstractTableModel(parent), session_(session), port_(port) {}

int UssdBox::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int UssdBox::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RecvBodyColumn + 1;
}

QVariant UssdBox::data(const QModelIndex& index, int role) const {
    // Rows past the end get nothing, in case a view asks with a stale index.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const UssdRecord& row = Row(index.row());
    // The check box lives only in column 0.
    if (role == Qt::CheckStateRole && index.column() == NumColumn) {
        return row.checked ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case NumColumn: return row.num;
        case PortColumn: return row.port;
        case TimeColumn: return row.time;
        case SendBodyColumn: return row.sendBody;
        case StateColumn: return row.state;
        case RecvBodyColumn: return row.recvBody;
        default: return {};
    }
}

bool UssdBox::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the column-0 check state can be edited; everything else is refused.
    if (!index.isValid() || index.column() != NumColumn || role != Qt::CheckStateRole) return false;
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags UssdBox::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == NumColumn) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant UssdBox::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    return PrintedColumns().CaptionOf(section);
}

ListColumns UssdBox::PrintedColumns() { return {kColumns, JsonNum::Omitted}; }

bool UssdBox::RowHolds(int row, const CaselessNeedle& needle) const {
    const UssdRecord& r = rows_[size_t(row)];
    // num and time are not searched.
    return AnyHolds({r.port, r.sendBody, r.recvBody, r.state}, needle);
}

void UssdBox::SetChecked(int row, bool checked) {
    if (row < 0 || row >= rowCount()) return;
    rows_[size_t(row)].checked = checked;
    const QModelIndex cell = index(row, NumColumn);
    // Only one cell's check state changed, so only that cell and role are signalled.
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
}

QString UssdBox::BeginTimeFileName(int port) { return FormatWide(kBeginTimeFileTemplate, port); }

QString UssdBox::BeginTimeFilePath(int port) const {
    return session_.WorkDir().filePath(BeginTimeFileName(port));
}

void UssdBox::ChangePort(std::uint8_t port) {
    port_ = port;
    Clear();
    // Port 20 resets ports 1 to kMaxPorts; port 5 resets only ports 1 to 16.
    const int lastReset = port > kFirstPortsResetAlways ? kMaxPorts : kFirstPortsResetAlways;
    for (int reset = 1; reset <= lastReset; ++reset)
        WriteBeginTimeFile(BeginTimeFilePath(reset), Text(kFromTheBeginning));
}

void UssdBox::Receive(const Done& done) {
    // Only "unusable" blocks a port here; a port that needs its PIN or PUK
    // still has its records.
    if (IsBoxPort(port_) && session_.Ports().portState[size_t(port_ - 1)] == kUnusablePortState) {
        session_.Notify().Notify(Text(kPortUnavailableMessage));
        return done(false);
    }
    FetchRecords(done);
}

bool UssdBox::Receive() {
    return OnTheSpot(false, [this](Done done) { Receive(done); });
}

void UssdBox::FetchRecords(const Done& done) {
    // Without a box port, the fetch asks for everything and keeps no begin time.
    if (!IsBoxPort(port_)) return Fetch(Text(kFromTheBeginning), done);
    CreateBeginTimeFile(BeginTimeFilePath(port_));
    Fetch(ReadBeginTimeFile(BeginTimeFilePath(port_)), done);
}

bool UssdBox::FetchRecords() {
    return OnTheSpot(false, [this](Done done) { FetchRecords(done); });
}

void UssdBox::Fetch(const QString& beginTime, const Done& done) {
    // beginTime is copied into the callback, which may run after this call has returned.
    RunExchange(session_, this, Text(kFetchingUssdWait), Endpoint::QueryInfo,
                requests::RxUssdSince(port_, beginTime),
                [this, beginTime, done](const ExchangeOutcome& outcome) {
                    const bool fetched = TakeIn(outcome, beginTime);
                    // done may be empty; the reply is taken in either way.
                    if (done) done(fetched);
                });
}

bool UssdBox::TakeIn(const ExchangeOutcome& outcome, const QString& beginTime) {
    // No reply at all: the failure is logged and told to the operator.
    if (!outcome.Replied()) {
        session_.Log().WriteRunLog(Text(kRecvUssdPostErrorLog));
        session_.Notify().Notify(Text(kPostErrorMessage));
        return false;
    }
    // A refused reply is not told to the operator here.
    if (!outcome.Accepted()) return false;
    // The head runs to the first ';'. Without one, the reply holds no records and the fetch
    // succeeds with the begin time unmoved.
    const qsizetype headEnd = outcome.content.indexOf(u';');
    if (headEnd < 0) return true;
    return AddRecords(QStringView(outcome.content).sliced(headEnd + 1), beginTime);
}

bool UssdBox::AddRecords(QStringView rest, const QString& beginTime) {
    std::vector<UssdRecord> added;
    const WalkedTimes times = WalkBoxRecords(
        rest, beginTime, DeviceTimeOf(session_.Clock()().addDays(1)), [&](QStringView text) {
            FetchedRecord record = ReadUssdRecord(text);
            // Fixed-width digit texts compare in time order. Only records at or after beginTime
            // can come back in a later fetch from the newest time.
            const bool recent = IsDeviceTime(record.time) && record.time.compare(beginTime) >= 0;
            const qint64 time = RecentRecords::TimeValue(record.time);
            // Asked again from its own time, a record already here stays single.
            if (recent && recent_.Contains(time, RecordKey(record.row))) return record.time;
            // Records with no device time, or from before beginTime, are appended without being
            // remembered.
            if (recent) recent_.Add(time, RecordKey(record.row));
            added.push_back(std::move(record.row));
            // The returned time lets the walk find the newest one.
            return record.time;
        });
    if (times.ignoredFuture) {
        // The ignored time goes to the run log, not to the operator.
        session_.Log().WriteRunLog(FormatWide(kFutureBeginTimeLog, times.ignoredFuture->toString()));
    }
    if (!added.empty()) {
        // Adding three rows to five inserts rows 5 to 7.
        beginInsertRows({}, rowCount(), rowCount() + int(added.size()) - 1);
        rows_.insert(rows_.end(), std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
        endInsertRows();
    }
    // The newest time itself: the gateway may keep more records of that second.
    if (!times.newest || !IsBoxPort(port_)) return true;
    QString why;
    // On failure the rows stay appended and recent_ keeps their keys. The next fetch re-asks from
    // the old time, and the remembered records are not added twice.
    if (!WriteBeginTimeFile(BeginTimeFilePath(port_), times.newest->toString(), &why)) {
        session_.Notify().Notify(FormatWide(kFileNotWrittenMessage, BeginTimeFileName(port_), why));
        return false;
    }
    // This comes only after the write: entries older than the new begin time cannot be asked for
    // again, so they are dropped.
    recent_.ForgetBefore(RecentRecords::TimeValue(*times.newest));
    return true;
}

void UssdBox::DeleteChecked(const Done& done) {
    // An empty list sends nothing.
    if (rows_.empty()) {
        session_.Notify().Notify(Text(kBoxEmptyMessage));
        return done(false);
    }
    // Sent with an empty port or record number, a delete could reach every
    // record there is: nothing is sent then.
    const auto undeletable = [](const UssdRecord& row) {
        return row.checked && (row.port.isEmpty() || row.num.isEmpty());
    };
    if (std::any_of(rows_.begin(), rows_.end(), undeletable)) {
        session_.Notify().Notify(Text(kUndeletableRecordMessage));
        return done(false);
    }
    // The list is shared so it lives through the chain of callbacks, with each step holding a
    // reference.
    auto requests = std::make_shared<QStringList>();
    for (const UssdRecord& row : rows_) {
        // There is one request per ticked row, in row order. With none ticked the list is empty,
        // and DeleteNext goes straight to the reload.
        if (row.checked) requests->append(requests::DeleteUssdRecord(row.port, row.num));
    }
    DeleteNext(requests, 0, done);
}

bool UssdBox::DeleteChecked() {
    return OnTheSpot(false, [this](Done done) { DeleteChecked(done); });
}

void UssdBox::DeleteNext(const std::shared_ptr<QStringList>& requests, qsizetype next, const Done& done) {
    // Everything is sent: the list no longer matches the gateway, so it is reloaded from scratch.
    if (next == requests->size()) {
        Clear();
        // What the gateway still keeps of the port, from the beginning.
        if (IsBoxPort(port_)) WriteBeginTimeFile(BeginTimeFilePath(port_), Text(kFromTheBeginning));
        // The reload's own result is not reported; emptying the list counts as success.
        Fetch(Text(kFromTheBeginning), [done](bool) { done(true); });
        return;
    }
    // Each delete is posted only after the previous one has answered.
    RunCommand(session_, this, Text(kDeletingUssdWait), Endpoint::TaskHandle, requests->at(next),
               kDeleteUssdPostErrorLog, [this, requests, next, done](const CommandResult& result) {
                   // The first failure ends it all, the list unchanged.
                   if (!result.content) return done(false);
                   DeleteNext(requests, next + 1, done);
               });
}

QString UssdBox::SelectionText(int row) const {
    // An out-of-range row, such as -1 for no selection, gives both bodies empty.
    if (row < 0 || row >= rowCount()) return FormatWide(kSelectionTemplate, QString(), QString());
    return FormatWide(kSelectionTemplate, Row(row).sendBody, Row(row).recvBody);
}

void UssdBox::ResetStartPortBeginTime() {
    // This resets only port 1's file; ChangePort resets the others when the port changes.
    WriteBeginTimeFile(BeginTimeFilePath(kStartPort), Text(kFromTheBeginning));
}

void UssdBox::Clear() {
    beginResetModel();
    rows_.clear();
    // recent_ is emptied with the rows, because a key left behind would hide a re-fetched record.
    recent_.Clear();
    endResetModel();
}
