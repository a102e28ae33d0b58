#include "settings_store.h"

#include <algorithm>

bool IsValidServerAddress(const QString& address) {
    return std::all_of(address.begin(), address.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'.' || c == u':';
    });
}
