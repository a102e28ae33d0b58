#pragma once

#include <QString>
#include <vector>

class QAbstractItemModel;
class QTableView;

// A text a column of a list always has room for, whatever its rows hold now.
struct ColumnRoom {
    int column;
    QString text;
    // Whether the column's cells start with a check box.
    bool checkBox = false;
};

// What the message lists keep room for: "num" a six-digit number, a phone
// number its 16 characters.
inline constexpr char16_t kSixDigits[] = u"000000";
inline constexpr char16_t kLongestPhoneNumber[] = u"+000000000000000";

// Sizes the columns of `list` but the last, which takes the rest, to their
// texts: at least their rooms and captions, at most a long line, measured on
// the first rows of `rows` (the model the list shows, or the one under it),
// never on every row of a large list. All of them again whenever `rows` is
// reset; wider when rows come in among those first rows. A column the
// operator has dragged, or whose remembered width was put back, keeps its
// width from then on.
void FitColumnsToRows(QTableView& list, const QAbstractItemModel& rows, std::vector<ColumnRoom> rooms);

// The width a cell of `list` needs to show `room` whole.
int RoomWidth(const QTableView& list, const ColumnRoom& room);
