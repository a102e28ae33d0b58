#pragma once

#include <QByteArray>
#include <string>

#include <QDateTime>

// The newest row's time in every made-up box (the rows below are a second
// older each), and so the begin time such a box was fetched up to.
inline const QDateTime kNewestBoxTime(QDate(2024, 5, 1), QTime(12, 0));
// That begin time as the begin-time file holds it.
QByteArray NewestBoxBeginTime();

// Made-up messages for the SMS box benchmarks, the same at every run, of the
// lengths a real box holds: most under 160 characters (60% under 71), one in
// ten of two or three parts, a few up to 1,000 characters; some of them
// holding "|", "%", CR LF or letters beyond ASCII.
struct BoxCorpus {
    // A received box of `boxRows` rows, newest on top, byte for byte as the
    // console saves it.
    QByteArray boxFile;
    // A queryrxsms reply of `replyRecords` records, all newer than the box's
    // newest row, as a gateway sends it.
    std::string reply;
};

BoxCorpus MakeBoxCorpus(int boxRows, int replyRecords);

// A send-result list (sendsms.txt) of `rows` rows of the same lengths, byte
// for byte as the console saves it.
QByteArray MakeSendResultCorpus(int rows);
