#include "sms_box.h"

#include <algorithm>

#include "api/device_exchange.h"
#include "api/format_wide.h"
#include "on_the_spot.h"
#include "session.h"
#include "session_exchange.h"
#include "session_files.h"
#include "sms/begin_time_file.h"
#include "sms/box_file.h"
#include "sms/box_records.h"
#include "sms/box_text.h"
#include "sms/command_exchange.h"
#include "sms/sms_messages.h"
#include "text/device_time.h"
#include "text/fixed_text.h"

const SmsBoxKind kReceivedSmsBox{kReceivedBoxFileName, kReceivedBeginTimeFileName,
                                 requests::QueryRxSms,  u"r",
                                 kReceivedBoxSaveFailedLog, kSendSmsPostErrorLog,
                                 false, u"Receiving SMS"};
const SmsBoxKind kSentSmsBox{kSentBoxFileName, kSentBeginTimeFileName,
                             requests::QuerySxSms, u"s",
                             kSentBoxSaveFailedLog, kDeleteSmsPostErrorLog,
                             true, u"Fetching the sent SMS"};

namespace {

// The sent box's columns; the received box has no "from".
constexpr ListColumn kSentBoxColumns[] = {{SmsBox::PhoneNumColumn, u"phonenum", u"phonenum"},
                                          {SmsBox::PortColumn, u"port", u"port"},
                                          {SmsBox::TimeColumn, u"time", u"time"},
                                          {SmsBox::ChannelColumn, u"from", u"from"},
                                          {SmsBox::BodyColumn, u"message body", u"message"}};
constexpr ListColumn kReceivedBoxColumns[] = {kSentBoxColumns[0], kSentBoxColumns[1], kSentBoxColumns[2],
                                              kSentBoxColumns[4]};
constexpr char16_t kSelectionTemplate[] = u"Recv SMS from %s \r\nPort: %s   %s   \r\n%s";
constexpr char16_t kFieldBar = u'|';
constexpr char16_t kRecordColon = u':';
// Every deletesms of a ticked row deletes just that message.
constexpr char16_t kClearOne[] = u"1";

// The channel a sent message came in by, from its code.
QString ChannelName(QStringView code) {
    static constexpr const char16_t* kNames[] = {u"WEB", u"EMAIL", u"API", u"SYSTEM"};
    if (code.size() == 1 && code[0] >= u'0' && code[0] <= u'3') return Text(kNames[code[0].unicode() - u'0']);
    return QStringLiteral("---");
}

// One record of a queryrxsms / querysxsms reply:
// TIME:PORT:NUMBER:BODY, or TIME:PORT:NUMBER:CODE:BODY with a channel.
struct BoxRecord {
    QStringView time;
    QStringView port;
    QStringView phoneNum;
    QString channel;
    QStringView body;
};

BoxRecord ReadRecord(QStringView record, bool hasChannel) {
    BoxRecord read;
    read.time = TakeField(record, kRecordColon);
    read.port = TakeField(record, kRecordColon);
    read.phoneNum = TakeField(record, kRecordColon);
    if (hasChannel) read.channel = ChannelName(TakeField(record, kRecordColon));
    read.body = record;
    return read;
}

// What tells one message from another besides its time, as a digest of the
// texts as the file has them. The digests live only in memory; a seed other
// than 0 lets Qt use its fastest hash.
size_t RecordKey(const SmsBoxLine& row) {
    constexpr size_t kSeed = 0x9E3779B97F4A7C15ULL;
    return qHashMulti(kSeed, row.Escaped(SmsBoxLine::PortField), row.Escaped(SmsBoxLine::PhoneNumField),
                      row.Escaped(SmsBoxLine::BodyField));
}

// The box file's text: INDEX|NUMBER|PORT|TIME|BODY[|FROM] CR LF per row from
// the top, each row's line as it holds it after the index.
void WriteBoxLines(BoxFileOut& out, const std::vector<SmsBoxLine>& newestLast) {
    // Saving a large box is mostly this loop: one reservation per row.
    constexpr qsizetype kIndexAndLineEnd = 12;
    int position = 0;
    for (auto row = newestLast.rbegin(); row != newestLast.rend(); ++row, ++position) {
        const QStringView line = row->Line();
        char16_t* to = CopyDecimal(out.Reserve(line.size() + kIndexAndLineEnd), position);
        to = std::copy_n(line.utf16(), line.size(), to);
        *to++ = u'\r';
        *to++ = u'\n';
        out.Advance(to);
    }
}

// The rows from the begin time on, which a fetch from it must not add again.
RecentRecords RecentRowsOf(const std::vector<SmsBoxLine>& rows, const QString& beginTime) {
    std::vector<RecentRecords::Record> records;
    const qint64 since = IsDeviceTime(beginTime) ? RecentRecords::TimeValue(beginTime) : 0;
    for (const SmsBoxLine& row : rows) {
        const QStringView shown = row.Escaped(SmsBoxLine::TimeField);
        if (!IsDisplayTime(shown)) continue;
        const qint64 time = RecentRecords::TimeValue(shown);
        if (time >= since) records.push_back({time, RecordKey(row)});
    }
    RecentRecords recent;
    recent.Add(std::move(records));
    return recent;
}

// A box file as read off the window's thread.
struct LoadedBox {
    ListFileRows<SmsBoxLine> rows;
    RecentRecords recent;
};

}  // namespace

SmsBox::SmsBox(Session& session, const SmsBoxKind& kind, QObject* parent)
    : NewestOnTopModel(parent), kind_(kind), session_(session) {}

int SmsBox::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return kind_.hasChannel ? ChannelColumn + 1 : ChannelColumn;
}

QVariant SmsBox::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SmsBoxLine& row = At(index.row());
    if (role == Qt::CheckStateRole && index.column() == NumColumn) {
        return row.checked ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole) return {};
    if (index.column() == NumColumn) return NumText(index.row());
    QString room;
    return row.Text(FieldOf(index.column()), room).toString();
}

ListColumns SmsBox::ColumnsOf(const SmsBoxKind& kind) {
    if (kind.hasChannel) return {kSentBoxColumns, JsonNum::Included};
    return {kReceivedBoxColumns, JsonNum::Included};
}

SmsBoxLine::Field SmsBox::FieldOf(int column) {
    switch (column) {
        case PhoneNumColumn: return SmsBoxLine::PhoneNumField;
        case PortColumn: return SmsBoxLine::PortField;
        case BodyColumn: return SmsBoxLine::BodyField;
        case TimeColumn: return SmsBoxLine::TimeField;
        default: return SmsBoxLine::ChannelField;
    }
}

QString SmsBox::SearchForm(const QString& text) const { return EscapeForFile(text); }

bool SmsBox::RowHolds(int row, const CaselessNeedle& needle) const {
    const SmsBoxLine& line = At(row);
    return AnyHolds({line.Escaped(SmsBoxLine::PhoneNumField), line.Escaped(SmsBoxLine::PortField),
                     line.Escaped(SmsBoxLine::BodyField)},
                    needle);
}

bool SmsBox::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != NumColumn || role != Qt::CheckStateRole) return false;
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags SmsBox::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == NumColumn) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant SmsBox::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    return Columns().CaptionOf(section);
}

SmsBoxRow SmsBox::Row(int row) const {
    const SmsBoxLine& line = At(row);
    return {line.PhoneNum(), line.Port(), line.Body(), line.Time(), line.Channel(), line.checked};
}

void SmsBox::SetChecked(int row, bool checked) {
    if (row < 0 || row >= rowCount()) return;
    At(row).checked = checked;
    const QModelIndex cell = index(row, NumColumn);
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
}

QString SmsBox::BoxFilePath() const { return session_.WorkDir().filePath(Text(kind_.boxFileName)); }

QString SmsBox::BeginTimeFilePath() const {
    return session_.WorkDir().filePath(Text(kind_.beginTimeFileName));
}

void SmsBox::LoadBox(const Done& done) {
    RunFileWork(
        session_, this,
        [boxPath = BoxFilePath(), beginTimePath = BeginTimeFilePath(),
         hasChannel = kind_.hasChannel](const std::atomic<bool>& stopping) {
            LoadedBox loaded;
            loaded.rows = ReadListFileRows<SmsBoxLine>(
                boxPath, stopping, [hasChannel](QStringView line, std::vector<QString>& texts) {
                    return SmsBoxLine::Read(line, hasChannel, texts);
                });
            loaded.recent = RecentRowsOf(loaded.rows.newestLast, ReadBeginTimeFile(beginTimePath));
            return loaded;
        },
        [this, done](LoadedBox loaded) {
            loaded_ = loaded.rows.read;
            ResetRows(std::move(loaded.rows));
            recent_ = std::move(loaded.recent);
            done(loaded_);
        });
}

bool SmsBox::LoadBox() {
    return OnTheSpot(false, [this](Done done) { LoadBox(done); });
}

void SmsBox::SaveBox(const Done& done) {
    Save({}, [done](const Saved& saved) { done(saved.box); });
}

bool SmsBox::SaveBox() {
    return OnTheSpot(false, [this](Done done) { SaveBox(done); });
}

void SmsBox::Save(const QString& newestTime, std::function<void(const Saved&)> then) {
    // A file that could not be read may hold rows of its own: it is no one's to overwrite.
    if (!loaded_) {
        session_.Log().WriteRunLog(Text(kind_.saveFailedLog));
        return then({false, false, Text(kUnreadBoxFileReason)});
    }
    // The rows as they are now go to the file queue; the list may change meanwhile.
    const RowsForSave shared = ShareRowsForSave();
    RunFileWork(
        session_, this,
        [rows = shared.rows, boxPath = BoxFilePath(),
         beginTimePath = BeginTimeFilePath(), newestTime, &kind = kind_,
         &log = session_.Log()](const std::atomic<bool>&) {
            Saved saved;
            saved.box = WriteBoxFile(
                boxPath, [&rows](BoxFileOut& out) { WriteBoxLines(out, *rows); }, saved.why);
            if (!saved.box) {
                log.WriteRunLog(Text(kind.saveFailedLog));
                return saved;
            }
            // The begin time moves only once the messages it covers are on disk.
            saved.beginTime = newestTime.isEmpty() || WriteBeginTimeFile(beginTimePath, newestTime, &saved.why);
            return saved;
        },
        [this, generation = shared.generation, then = std::move(then)](const Saved& saved) {
            RowsSaved(generation);
            then(saved);
        });
}

QString SmsBox::BeginTime() const { return ReadBeginTimeFile(BeginTimeFilePath()); }

void SmsBox::Receive(const Done& done, Telling telling) {
    CreateBeginTimeFile(BeginTimeFilePath());
    Fetch(BeginTime(), done, telling);
}

bool SmsBox::Receive() {
    return OnTheSpot(false, [this](Done done) { Receive(done); });
}

void SmsBox::Fetch(const QString& beginTime, const Done& done, Telling telling) {
    RunExchange(session_, this, Text(kind_.waitText), Endpoint::QueryInfo, kind_.queryRequest(beginTime),
                [this, beginTime, done, telling](const ExchangeOutcome& outcome) {
                    TakeIn(outcome, beginTime, done, telling);
                });
}

void SmsBox::TakeIn(const ExchangeOutcome& outcome, const QString& beginTime, const Done& done, Telling telling) {
    if (!outcome.Replied()) {
        session_.Log().WriteRunLog(Text(kRecvSmsPostErrorLog));
        return done(false);
    }
    if (!outcome.Accepted()) return done(false);
    const qsizetype prefixEnd = outcome.content.indexOf(u';');
    if (prefixEnd < 0) return done(true);
    AddRecords(QStringView(outcome.content).sliced(prefixEnd + 1), beginTime, done, telling);
}

void SmsBox::AddRecords(QStringView rest, const QString& beginTime, const Done& done, Telling telling) {
    SmsBoxLineWriter added(kind_.hasChannel);
    added.Reserve(rest.size() + rest.size() / 8);
    std::vector<RecentRecords::Record> remembered;
    const WalkedTimes times = WalkBoxRecords(
        rest, beginTime, DeviceTimeOf(session_.Clock()().addDays(1)), [&](QStringView text) {
            const BoxRecord record = ReadRecord(text, kind_.hasChannel);
            DisplayTimeRoom room;
            added.Add({record.phoneNum, record.port, ToDisplayTime(record.time, room), record.body,
                       record.channel});
            const bool recent = IsDeviceTime(record.time) && record.time.compare(beginTime) >= 0;
            if (!recent) return record.time;
            const qint64 time = RecentRecords::TimeValue(record.time);
            const size_t key = RecordKey(added.Last());
            // Asked again from its own time, a message already here stays single.
            if (recent_.Contains(time, key)) {
                added.DropLast();
            } else {
                remembered.push_back({time, key});
            }
            return record.time;
        });
    if (times.ignoredFuture) {
        session_.Log().WriteRunLog(FormatWide(kFutureBeginTimeLog, times.ignoredFuture->toString()));
    }

    // The reply's last record becomes the top row. The begin time is the
    // newest time itself, since the gateway may store more messages in that
    // same second.
    SmsBoxLineWriter::Made made = std::move(added).Finish();
    const int addedCount = int(made.rows.size());
    AddOnTop(std::move(made.rows), std::move(made.text));
    const QString newest = times.newest ? times.newest->toString() : QString();
    Save(newest, [this, addedCount, newest, remembered = std::move(remembered), done, telling](const Saved& saved) {
        if (!saved.box) {
            // The box and its begin time stay as they were: the same messages
            // come again next time. Nothing else changes the list while its
            // fetch waits, so the added rows are still on top.
            RemoveTop(addedCount);
            TellNotWritten(Text(kind_.boxFileName), saved.why, telling);
            return done(false);
        }
        // The next fetch asks from the begin time now on file: what it may
        // bring again is from that time on.
        const qint64 askedFrom = saved.beginTime && !newest.isEmpty() ? RecentRecords::TimeValue(newest) : 0;
        std::vector<RecentRecords::Record> kept;
        std::copy_if(remembered.begin(), remembered.end(), std::back_inserter(kept),
                     [askedFrom](const RecentRecords::Record& record) { return record.time >= askedFrom; });
        recent_.Add(std::move(kept));
        if (!saved.beginTime) {
            TellNotWritten(Text(kind_.beginTimeFileName), saved.why, telling);
            return done(false);
        }
        if (askedFrom > 0) recent_.ForgetBefore(askedFrom);
        done(true);
    });
}

void SmsBox::TellNotWritten(const QString& fileName, const QString& why, Telling telling) {
    const QString message = FormatWide(kFileNotWrittenMessage, fileName, why);
    if (telling == Telling::RunLogOnly) return session_.Log().WriteRunLog(message + QStringLiteral("\r\n"));
    session_.Notify().Notify(message);
}

void SmsBox::EmptyBox() {
    // The begin time stays, and so does what was fetched from it: emptying
    // the list must not bring the newest messages back.
    ClearRows();
    SaveBox([](bool) {});
}

void SmsBox::DeleteChecked(const Done& done) {
    if (rowCount() == 0) {
        session_.Notify().Notify(Text(kBoxEmptyMessage));
        return done(false);
    }
    // Sent with an empty number, port or time, a delete would match every
    // message of those that are there: nothing is sent then.
    const auto undeletable = [](const SmsBoxLine& row) {
        return row.checked && (row.Escaped(SmsBoxLine::PhoneNumField).isEmpty() ||
                               row.Escaped(SmsBoxLine::PortField).isEmpty() || !IsDisplayTime(row.Time()));
    };
    if (std::any_of(StoredRows().begin(), StoredRows().end(), undeletable)) {
        session_.Notify().Notify(Text(kUndeletableMessageMessage));
        return done(false);
    }
    auto requests = std::make_shared<QStringList>();
    for (int position = 0; position < rowCount(); ++position) {
        const SmsBoxLine& row = At(position);
        if (!row.checked) continue;
        const QString time = ToDeviceTime(row.Time());
        requests->append(requests::DeleteSms(row.Port(), row.PhoneNum(), time, time,
                                             Text(kind_.smsBoxLetter), Text(kClearOne)));
    }
    DeleteNext(requests, 0, done);
}

void SmsBox::DeleteChecked() {
    DeleteChecked([](bool) {});
}

void SmsBox::DeleteNext(const std::shared_ptr<QStringList>& requests, qsizetype next, const Done& done) {
    if (next == requests->size()) {
        EmptyBox();
        recent_.Clear();
        // What the gateway still keeps, from the beginning.
        CreateBeginTimeFile(BeginTimeFilePath());
        Fetch(Text(kFromTheBeginning), [done](bool) { done(true); });
        return;
    }
    RunCommand(session_, this, Text(kDeletingSmsWait), Endpoint::TaskHandle, requests->at(next),
               kind_.deletePostErrorLog, [this, requests, next, done](const CommandResult& result) {
                   // The first failure ends it all, the list unchanged.
                   if (!result.content) return done(false);
                   DeleteNext(requests, next + 1, done);
               });
}

QString SmsBox::SelectionText(int row) const {
    if (row < 0 || row >= rowCount()) {
        return FormatWide(kSelectionTemplate, QString(), QString(), QString(), QString());
    }
    const SmsBoxLine& r = At(row);
    return FormatWide(kSelectionTemplate, r.PhoneNum(), r.Port(), r.Time(), r.Body());
}

std::optional<SmsBoxFile> SmsBoxFile::Read(const Session& session, const SmsBoxKind& kind) {
    std::optional<QString> text = ReadBoxFile(session.WorkDir().filePath(Text(kind.boxFileName)));
    if (!text) return std::nullopt;
    return SmsBoxFile(kind, std::move(*text));
}

void SmsBoxFile::ForEach(const std::function<void(const SmsBoxLine&)>& visit) const {
    std::vector<QString> texts;
    ForEachListFileLine(text_, [&](QStringView line, qsizetype) {
        visit(SmsBoxLine::Read(line, kind_->hasChannel, texts));
        // A line that needed a text of its own is done with it.
        texts.clear();
        return true;
    });
}
