#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "lists/list_facets.h"
#include "sms/recent_records.h"

class Session;
struct ExchangeOutcome;

// One USSD exchange as the gateway records it, in the texts the list shows.
struct UssdRecord {
    QString num;       // the gateway's number of the record, as received
    QString port;      // 1-based
    QString time;      // display form, "YYYY-MM-DD hh:mm:ss"
    QString sendBody;
    QString state;     // "succeed" or "fail"
    QString recvBody;
    bool checked = false;
};

// The gateway's USSD records of one port, fetched on demand and kept only in
// memory, as a model over our own rows in the order they came (new rows at
// the bottom). Column 0 ("num", the record's number) carries the row's check
// box. The begin time of the next fetch of port n is kept in
// "Config_Ussd_n.txt" in the session's working directory.
//
// The operations assume the operator is connected; the page checks that first.
class UssdBox : public QAbstractTableModel, public ListFacets {
    Q_OBJECT

public:
    enum Column { NumColumn, PortColumn, TimeColumn, SendBodyColumn, StateColumn, RecvBodyColumn };

    // The box port of the page at start.
    static constexpr std::uint8_t kStartPort = 1;

    // `port`: the box port, 1 to 32, or 0 for none.
    explicit UssdBox(Session& session, std::uint8_t port, QObject* parent = nullptr);

    std::uint8_t Port() const { return port_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Column 0, the record's number, is printed as "num" too.
    static ListColumns PrintedColumns();
    ListColumns Columns() const override { return PrintedColumns(); }
    // The port, either text or the state.
    bool RowHolds(int row, const CaselessNeedle& needle) const override;
    bool RowTicked(int row) const override { return rows_[size_t(row)].checked; }

    const UssdRecord& Row(int row) const { return rows_[size_t(row)]; }
    void SetChecked(int row, bool checked);

    // Makes `port` the box port and empties the list. Every port's next
    // fetch starts from the beginning: the begin-time files of ports 1 to 16
    // are reset, and those of 17 to 32 too when `port` is above 16.
    void ChangePort(std::uint8_t port);
    // Each operation below hands its result to `done`: later, on this
    // model's thread, when the session has an exchange queue (its exchanges
    // wait there); at once otherwise. The overloads without `done` are the
    // same on the spot, for a session without an exchange queue.
    using Done = std::function<void(bool)>;

    // FetchRecords, unless the box port is unusable (state 11), which is
    // told to the operator instead. False when nothing was fetched.
    void Receive(const Done& done);
    bool Receive();
    // Fetches the box port's records since its begin-time file's time,
    // appends them and moves the begin time on to the newest. False when the
    // post failed (logged and told), the reply was refused (logged), or the
    // begin time could not be written (told).
    void FetchRecords(const Done& done);
    bool FetchRecords();
    // Deletes every ticked row on the gateway, then empties the list, resets
    // the box port's begin-time file and fetches every record of the port
    // again. "The box is empty" when there are no rows; the first failed
    // delete ends it with the list unchanged. True when the list was emptied.
    void DeleteChecked(const Done& done);
    bool DeleteChecked();
    // "Sendbody: ... \r\nRecvbody: ...  " of a row, both texts empty for -1.
    QString SelectionText(int row) const;
    // At the page's end: the next run starts on port 1 without a port
    // change, so its first fetch of port 1 starts from the beginning.
    void ResetStartPortBeginTime();

    // "Config_Ussd_N.txt".
    static QString BeginTimeFileName(int port);

private:
    QString BeginTimeFilePath(int port) const;
    // Posts rxussd for the box port from `beginTime` and appends its records.
    void Fetch(const QString& beginTime, const Done& done);
    bool TakeIn(const ExchangeOutcome& outcome, const QString& beginTime);
    // Deletes the records of `requests` from `next` on, one after the other,
    // then reloads the port's records.
    void DeleteNext(const std::shared_ptr<QStringList>& requests, qsizetype next, const Done& done);
    // Walks the records after the reply's head, appending those the list has
    // not from `beginTime` on, and moves the begin-time file on to the newest
    // 14-digit time after `beginTime` (none more than a day ahead of the
    // clock). False, with the operator told, when that file cannot be written.
    bool AddRecords(QStringView rest, const QString& beginTime);
    void Clear();

    Session& session_;
    std::uint8_t port_;
    std::vector<UssdRecord> rows_;
    RecentRecords recent_;
};
