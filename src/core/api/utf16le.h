#pragma once

#include <QByteArray>
#include <QStringView>

// The local text files hold UTF-16 little-endian units, whatever the host order.

inline constexpr char kUtf16LeByteOrderMark[] = "\xFF\xFE";

QByteArray ToUtf16Le(QStringView text);
