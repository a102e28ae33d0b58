#pragma once

#include <QString>

// The text of a box large enough that saving it takes a while: the atomic
// save test and the program it kills build the same one.
inline QString LargeBoxText(int rows, QChar body) {
    QString text;
    for (int row = 0; row < rows; ++row) {
        text += QString::number(row) + QStringLiteral("|+4917012345|3|2024-05-01 12:00:00|") +
                QString(100, body) + QStringLiteral("\r\n");
    }
    return text;
}
