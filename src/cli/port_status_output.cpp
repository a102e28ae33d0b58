/*
 * Formats the port states for `status`, either as an aligned table or as compact JSON. Both walk
 * the same ports and show each port's code and state text. The JSON output also carries the
 * connected flag and the reported port count.
 */
#include "port_status_output.h"

#include <QStringList>
#include <algorithm>

#include "api/json_escape.h"

namespace {

int ShownPorts(const PortStatus& ports) {
    // Caps the rows at the array size: a reported count of 40 shows 32 rows, and a count of zero
    // or less shows none.
    return std::min<int>(ports.portCount, kMaxPorts);
}

int Code(const PortStatus& ports, int index) {
    return ports.portState[size_t(index)];
}

// Port numbers take up to two digits and codes up to five; both columns are
// right-aligned under headers at least as wide.
QString TableLine(const QString& port, const QString& code, const QString& state) {
    // For example, port "12" becomes "  12" under "port", and code "3" becomes "    3" under
    // "code".
    return QStringLiteral("%1  %2  %3").arg(port.rightJustified(4), code.rightJustified(5), state);
}

}  // namespace

QString PortStatusTable(const PortStatus& ports) {
    QStringList lines{
        TableLine(QStringLiteral("port"), QStringLiteral("code"), QStringLiteral("state"))};
    for (int i = 0; i < ShownPorts(ports); ++i) {
        lines.append(TableLine(QString::number(i + 1), QString::number(Code(ports, i)),
                               PortStateText(Code(ports, i))));
    }
    return lines.join(u'\n');
}

QString PortStatusJson(const PortStatus& ports) {
    QStringList entries;
    for (int i = 0; i < ShownPorts(ports); ++i) {
        entries.append(QStringLiteral("{\"port\":%1,\"code\":%2,\"state\":\"%3\"}")
                           .arg(QString::number(i + 1), QString::number(Code(ports, i)),
                                JsonEscape(PortStateText(Code(ports, i)))));
    }
    return QStringLiteral("{\"connected\":%1,\"portCount\":%2,\"ports\":[%3]}")
        .arg(ports.connected ? QStringLiteral("true") : QStringLiteral("false"),
             QString::number(ports.portCount), entries.join(u','));
}
