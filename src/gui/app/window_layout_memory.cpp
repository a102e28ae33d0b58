#include "window_layout_memory.h"

#include <QHeaderView>
#include <QTableView>

#include "device/remembered_settings.h"

namespace {
constexpr char kGeometryKey[] = "window/geometry";

QString ColumnsKey(const QString& list) {
    return QStringLiteral("columns/") + list;
}

// The widths of every column but the last, which takes the rest of the list.
QString JoinedWidths(const QTableView& list) {
    QStringList widths;
    for (int column = 0; column + 1 < list.horizontalHeader()->count(); ++column)
        widths.append(QString::number(list.columnWidth(column)));
    return widths.join(u',');
}

// Sets the widths written by JoinedWidths, unless they no longer fit the
// list or were edited into something unusable.
void SetWidths(QTableView& list, const QString& joined) {
    constexpr int kNarrowest = 8;
    constexpr int kWidest = 4000;
    const QStringList parts = joined.split(u',');
    if (parts.size() + 1 != list.horizontalHeader()->count()) return;
    std::vector<int> widths;
    for (const QString& part : parts) {
        bool ok = false;
        const int width = part.toInt(&ok);
        if (!ok || width < kNarrowest || width > kWidest) return;
        widths.push_back(width);
    }
    for (int column = 0; column < int(widths.size()); ++column) list.setColumnWidth(column, widths[size_t(column)]);
}
}  // namespace

bool WindowLayoutMemory::Restore() {
    const QSettings remembered = RememberedSettings();
    for (const auto& [name, list] : lists_) {
        if (remembered.contains(ColumnsKey(name))) SetWidths(*list, remembered.value(ColumnsKey(name)).toString());
    }
    return window_.restoreGeometry(remembered.value(kGeometryKey).toByteArray());
}

void WindowLayoutMemory::Remember() const {
    QSettings remembered = RememberedSettings();
    remembered.setValue(kGeometryKey, window_.saveGeometry());
    for (const auto& [name, list] : lists_) remembered.setValue(ColumnsKey(name), JoinedWidths(*list));
}
