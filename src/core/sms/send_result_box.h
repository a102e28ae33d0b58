#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <functional>
#include <optional>

#include "lists/list_facets.h"
#include "sms/newest_on_top_model.h"

class Session;

// One row of the "SMS Send Result" list.
struct SendResultRow {
    QString taskId;
    QString phoneNum;
    QString port;
    QString message;
    QString time;
    QString state;  // "succeed" or "failed"
};

// The send-result list as a model over our own rows ("num" as the file gave
// it after a load, else the row's position), kept in sendsms.txt in the
// session's working directory.
class SendResultBox : public NewestOnTopModel<SendResultRow>, public ListFacets {
    Q_OBJECT

public:
    enum Column { NumColumn, TaskIdColumn, PhoneNumColumn, PortColumn, MessageColumn, TimeColumn,
                  StateColumn, ColumnCount };

    explicit SendResultBox(Session& session, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static ListColumns PrintedColumns();
    ListColumns Columns() const override { return PrintedColumns(); }
    // The number, the port, the message or the state.
    bool RowHolds(int row, const CaselessNeedle& needle) const override;

    // Row 0 is the top row.
    const SendResultRow& Row(int row) const { return At(row); }

    // Reads sendsms.txt (creating it empty) and shows its rows; `done` gets
    // false when it cannot be opened. With the session's file queue the
    // reading waits there and `done` runs later; without one, at once.
    void LoadBox(const std::function<void(bool)>& done);
    // The same on the spot, for a session without a file queue.
    bool LoadBox();
    // Rewrites sendsms.txt from the list as it is now, through the session's
    // file queue when it has one.
    void SaveBox();
    // Moves every final result from the send-task table to the top of the
    // list, last record on top, and saves once; does nothing while the
    // poller holds the table.
    void HarvestResults();
    void EmptyBox();
    void DeleteRow(int row);
    // "Send SMS to ...", the selection box's text; all fields empty for -1.
    QString SelectionText(int row) const;

private:
    QString FilePath() const;

    Session& session_;
    // A file that could not be read (or is no list file) is never saved over.
    bool loaded_ = false;
};

// A line of sendsms.txt, INDEX|TASKID|NUMBER|PORT|TIME|STATE|MESSAGE, split
// at its first six "|" into views of it; fields a short line lacks are
// empty. The number, the port and the message are escaped.
class SendResultLine {
public:
    explicit SendResultLine(QStringView line);

    // The text of one of the list's columns but num, unescaped into `room`
    // when it needs it; the view may be into `room`.
    QStringView Text(SendResultBox::Column column, QString& room) const;
    SendResultRow Row() const;

private:
    static constexpr int kFields = 7;
    std::array<QStringView, kFields> fields_;
};

// sendsms.txt read whole for printing, walked row by row, top first, without
// making the list's rows: printing a list of any size costs its file's size.
class SendResultFile {
public:
    // Nothing when the file cannot be opened or is no list file; a missing
    // file is created empty, as the list's load does.
    static std::optional<SendResultFile> Read(const Session& session);

    // Calls `visit(line)` for each line; the line is valid during the call.
    void ForEach(const std::function<void(const SendResultLine&)>& visit) const;

private:
    explicit SendResultFile(QString text) : text_(std::move(text)) {}

    QString text_;
};
