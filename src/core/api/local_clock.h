#pragma once

#include <QDateTime>
#include <functional>

// Where local time comes from; tests replace it to pin time stamps.
using LocalClock = std::function<QDateTime()>;

inline QDateTime SystemLocalTime() { return QDateTime::currentDateTime(); }
