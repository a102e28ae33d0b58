#pragma once

#include <QString>
#include <QStringView>

// The result records of a querytxsms reply: "PORT:NUMBER:CODE" joined by ";".

struct ResultRecord {
    QString port;      // the text before the first ":"
    QString phoneNum;  // the text between the first and second ":"
    int code = 0;      // 3 delivered, 4 failed; anything else is not final
    bool final = false;
};

ResultRecord SplitResultRecord(QStringView record);

// True when `records` holds `count` records that are all final.
bool ValidateResults(int count, QStringView records);
