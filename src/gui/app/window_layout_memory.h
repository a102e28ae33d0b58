#pragma once

#include <QString>
#include <utility>
#include <vector>

class QTableView;
class QWidget;

// Keeps a window's size and position and the column widths of its lists
// among the remembered settings, so that the next run opens as the operator
// left this one.
class WindowLayoutMemory {
public:
    explicit WindowLayoutMemory(QWidget& window) : window_(window) {}

    // `list`'s widths are remembered under `name`.
    void AddList(const QString& name, QTableView& list) { lists_.emplace_back(name, &list); }

    // Puts the window and its lists back as remembered; false when the
    // window's place was not remembered, so that it still needs a size.
    bool Restore();
    void Remember() const;

private:
    QWidget& window_;
    std::vector<std::pair<QString, QTableView*>> lists_;
};
