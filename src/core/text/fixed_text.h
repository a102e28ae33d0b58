#pragma once

#include <QString>

// A fixed text of the console (a message, a caption, a file name) as a QString.
inline QString Text(const char16_t* text) {
    return QString::fromUtf16(text);
}
