/*
 * Turns a comma-separated --ports LIST into ticks in a 32-slot array, with port N ticking slot
 * N-1.
 */
#include "port_list_argument.h"

#include <algorithm>

#include "cli_options.h"

bool ReadPortList(const QString& list, std::array<bool, kMaxPorts>& ticked) {
    if (list.isEmpty()) return true;
    for (const QString& item : list.split(u',')) {
        const bool digits = std::all_of(item.begin(), item.end(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
        // Each item must be one or two digits naming 1 to kMaxPorts. For example, "03" gives 3,
        // while "123", "-1" and the empty item in "3,,4" all give 0 and are refused.
        const int port = digits && !item.isEmpty() && item.size() <= 2 ? item.toInt() : 0;
        if (port < 1 || port > kMaxPorts) {
            PrintError(QStringLiteral("--ports takes port numbers 1 to %1 separated by commas; "
                                      "not %2")
                           .arg(kMaxPorts)
                           .arg(list));
            return false;
        }
        // A repeated port just ticks the same slot again.
        ticked[size_t(port - 1)] = true;
    }
    return true;
}
