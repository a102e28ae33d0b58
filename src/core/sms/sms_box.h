#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "api/requests.h"
#include "sms/newest_on_top_model.h"
#include "sms/recent_records.h"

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

// One message of a box.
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
class SmsBox : public NewestOnTopModel<SmsBoxRow> {
    Q_OBJECT

public:
    enum Column { NumColumn, PhoneNumColumn, PortColumn, BodyColumn, TimeColumn, ChannelColumn };

    SmsBox(Session& session, const SmsBoxKind& kind, QObject* parent = nullptr);

    const SmsBoxKind& Kind() const { return kind_; }

    // Five columns, six with the channel.
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Row 0 is the top row.
    const SmsBoxRow& Row(int row) const { return At(row); }
    void SetChecked(int row, bool checked);

    // Reads the box file (creating it empty); false when it cannot be opened
    // or is no box file. A box that was not read is never saved over.
    bool LoadBox();
    // Rewrites the box file from the list, atomically; false (and a run-log
    // line) when it cannot be written.
    bool SaveBox();
    // Fetches the records since the begin-time file's time, puts them on top
    // (the reply's last record first; one the box has already from that time
    // on is not added again), saves, and only then moves the begin time to
    // the newest record's time (never to one more than a day ahead of the
    // clock). False when the post failed or the reply was refused (the run
    // log says which), or when the box file or the begin time could not be
    // written (the operator is told which file and why); nothing changes then.
    // With the session's exchange queue the fetch waits there and `done`
    // gets the result later; without one it runs on the spot.
    using Done = std::function<void(bool fetched)>;
    void Receive(const Done& done);
    // The same on the spot, for a session without an exchange queue.
    bool Receive();
    // Clears the list and the file; the begin time stays.
    void EmptyBox();
    // Deletes every ticked row on the gateway, then clears the list and reloads
    // the whole box from the beginning. "The box is empty" when there are no
    // rows; the first failed delete ends it with the list unchanged. `done`
    // gets whether the list was emptied, as Receive's gets its result.
    void DeleteChecked(const Done& done);
    // The same on the spot, for a session without an exchange queue.
    void DeleteChecked();
    // "Recv SMS from ...", the selection box's text; all fields empty for -1.
    QString SelectionText(int row) const;

    // The begin time the next Receive asks from.
    QString BeginTime() const;

private:
    QString BoxFilePath() const;
    QString BeginTimeFilePath() const;
    // Posts the box's query from `beginTime` and puts the records on top.
    void Fetch(const QString& beginTime, const Done& done);
    bool TakeIn(const ExchangeOutcome& outcome, const QString& beginTime);
    // Deletes the messages of `requests` from `next` on, one after the
    // other, then reloads the box from the beginning.
    void DeleteNext(const std::shared_ptr<QStringList>& requests, qsizetype next, const Done& done);
    // Walks a reply's content, adding its records on top and moving the
    // begin-time file on past the newest 14-digit time after `beginTime`.
    bool AddRecords(QStringView content, const QString& beginTime);
    bool Save(QString& why);
    // Notes the rows from the begin time on, which a fetch must not add again.
    void RememberRecentRows();
    void TellNotWritten(const QString& fileName, const QString& why);

    const SmsBoxKind& kind_;
    Session& session_;
    bool loaded_ = false;
    RecentRecords recent_;
};
