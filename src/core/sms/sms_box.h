#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "api/requests.h"
#include "lists/list_facets.h"
#include "sms/newest_on_top_model.h"
#include "sms/recent_records.h"
#include "sms/sms_box_line.h"

class Session;
struct ExchangeOutcome;

// What tells the received box and the sent box apart; everything else about
// the two is one implementation.
struct SmsBoxKind {
    const char16_t* boxFileName;        // "recvsms.txt", "recvsms_Tx.txt"
    const char16_t* beginTimeFileName;  // "Config.txt", "Config_Tx.txt"
    QString (*queryRequest)(const QString& beginTime);  // queryrxsms / querysxsms
    const char16_t* smsBoxLetter;       // "r", "s": the deletesms "smsbox"
    const char16_t* saveFailedLog;      // "failed to open recvsms.txt!\r\n", ...
    const char16_t* deletePostErrorLog; // "post error in SendSMS!\r\n", "... DeleteSMS!\r\n"
    bool hasChannel;                    // records carry a channel code, shown as "from"
    const char16_t* waitText;           // what the status line says while a fetch waits
};

extern const SmsBoxKind kReceivedSmsBox;
extern const SmsBoxKind kSentSmsBox;

// One message of a box, its texts as shown.
struct SmsBoxRow {
    QString phoneNum;
    QString port;
    QString body;
    QString time;     // display form, "YYYY-MM-DD hh:mm:ss"
    QString channel;  // "from": "WEB", "EMAIL", "API", "SYSTEM" or "---"; sent box only
    bool checked = false;
};

// A local box of SMS fetched from the gateway, newest on top, as a model over
// our own rows, kept in its box file in the session's working directory, with
// the begin time of the next fetch in its begin-time file. Column 0 ("num",
// as the file gave it after a load, else the row's position) carries the
// row's check box.
//
// The operations assume the operator is connected; the pages check that first.
class SmsBox : public NewestOnTopModel<SmsBoxLine>, public ListFacets {
    Q_OBJECT

public:
    enum Column { NumColumn, PhoneNumColumn, PortColumn, BodyColumn, TimeColumn, ChannelColumn };

    SmsBox(Session& session, const SmsBoxKind& kind, QObject* parent = nullptr);

    const SmsBoxKind& Kind() const { return kind_; }
    // The columns of a box of `kind` as printed and exported.
    static ListColumns ColumnsOf(const SmsBoxKind& kind);
    // The field of a line that column `column` shows.
    static SmsBoxLine::Field FieldOf(int column);

    ListColumns Columns() const override { return ColumnsOf(kind_); }
    // The fields are searched as the file has them; escaping swaps units
    // one for one, so the filter text is escaped too.
    QString SearchForm(const QString& text) const override;
    // The number, the port or the message.
    bool RowHolds(int row, const CaselessNeedle& needle) const override;
    bool RowTicked(int row) const override { return At(row).checked; }

    // Five columns, six with the channel.
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Row 0 is the top row; its texts, unescaped on each call.
    SmsBoxRow Row(int row) const;
    // The same row as held.
    const SmsBoxLine& Line(int row) const { return At(row); }
    void SetChecked(int row, bool checked);

    using Done = std::function<void(bool)>;

    // Each operation below hands its result to `done`: later, on this
    // model's thread, when the session has queues (its files and exchanges
    // wait there); at once otherwise. The overloads without `done` are the
    // same on the spot, for a session without queues.

    // Reads the box file (creating it empty) and shows its rows; false when
    // it cannot be opened or is no box file. A box that was not read is
    // never saved over.
    void LoadBox(const Done& done);
    bool LoadBox();
    // Rewrites the box file from the list, atomically; false (and a run-log
    // line) when it cannot be written.
    void SaveBox(const Done& done);
    bool SaveBox();
    // Fetches the records since the begin-time file's time, puts them on top
    // (the reply's last record first; one the box has already from that time
    // on is not added again), saves, and only then moves the begin time to
    // the newest record's time (never to one more than a day ahead of the
    // clock). False when the post failed or the reply was refused (the run
    // log says which), or when the box file or the begin time could not be
    // written (the operator is told which file and why, or with
    // Telling::RunLogOnly the run log is); nothing changes then.
    enum class Telling { Operator, RunLogOnly };
    void Receive(const Done& done, Telling telling = Telling::Operator);
    bool Receive();
    // Clears the list and the file; the begin time stays.
    void EmptyBox();
    // Deletes every ticked row on the gateway, then clears the list and reloads
    // the whole box from the beginning. "The box is empty" when there are no
    // rows; the first failed delete ends it with the list unchanged. `done`
    // gets whether the list was emptied.
    void DeleteChecked(const Done& done);
    void DeleteChecked();
    // "Recv SMS from ...", the selection box's text; all fields empty for -1.
    QString SelectionText(int row) const;

    // The begin time the next Receive asks from.
    QString BeginTime() const;

private:
    QString BoxFilePath() const;
    QString BeginTimeFilePath() const;
    // Posts the box's query from `beginTime` and puts the records on top.
    void Fetch(const QString& beginTime, const Done& done, Telling telling = Telling::Operator);
    void TakeIn(const ExchangeOutcome& outcome, const QString& beginTime, const Done& done, Telling telling);
    // Deletes the messages of `requests` from `next` on, one after the
    // other, then reloads the box from the beginning.
    void DeleteNext(const std::shared_ptr<QStringList>& requests, qsizetype next, const Done& done);
    // Walks a reply's content, adding its records on top, saves, and then
    // moves the begin-time file on to the newest 14-digit time after
    // `beginTime`.
    void AddRecords(QStringView content, const QString& beginTime, const Done& done, Telling telling);
    // What a save wrote: the box file, then (when a time was given) the
    // begin-time file; `why` tells why the first that failed did not.
    struct Saved {
        bool box = false;
        bool beginTime = false;
        QString why;
    };
    // Writes the rows as they are now, then `newestTime` (unless empty) to
    // the begin-time file, and hands `then` what was written.
    void Save(const QString& newestTime, std::function<void(const Saved&)> then);
    void TellNotWritten(const QString& fileName, const QString& why, Telling telling);

    const SmsBoxKind& kind_;
    Session& session_;
    bool loaded_ = false;
    RecentRecords recent_;
};

// A box file read whole for printing, walked row by row, top first, without
// making the list's rows: printing a box of any size costs its file's size.
class SmsBoxFile {
public:
    // Nothing when the file cannot be opened or is no box file; a missing
    // file is created empty, as the list's load does.
    static std::optional<SmsBoxFile> Read(const Session& session, const SmsBoxKind& kind);

    const SmsBoxKind& Kind() const { return *kind_; }
    // Calls `visit(row)` for each row; the row is valid during the call.
    void ForEach(const std::function<void(const SmsBoxLine&)>& visit) const;

private:
    SmsBoxFile(const SmsBoxKind& kind, QString text) : kind_(&kind), text_(std::move(text)) {}

    const SmsBoxKind* kind_;
    QString text_;
};
