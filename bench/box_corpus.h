#pragma once

#include <QByteArray>
#include <string>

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
    // The begin time the box was fetched up to: its newest row's time, in
    // the begin-time file's form.
    QByteArray beginTime;
};

BoxCorpus MakeBoxCorpus(int boxRows, int replyRecords);

// A send-result list (sendsms.txt) of `rows` rows of the same lengths, byte
// for byte as the console saves it.
QByteArray MakeSendResultCorpus(int rows);
