#pragma once

#include <QDateTime>

#include "api/local_clock.h"

// A clock that always reads the same local time.
inline LocalClock FixedClock(const QDateTime& at) {
    return [at] { return at; };
}
