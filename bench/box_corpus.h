#pragma once

#include <QByteArray>
#include <string>

// Made-up messages for the SMS box benchmarks, the same at every run: bodies
// of 20 to 600 characters, some of them holding "|", "%", CR LF or letters
// beyond ASCII.
struct BoxCorpus {
    // A received box of `boxRows` rows, newest on top, byte for byte as the
    // console saves it.
    QByteArray boxFile;
    // A queryrxsms reply of `replyRecords` records, all newer than the box's
    // newest row, as a gateway sends it.
    std::string reply;
};

BoxCorpus MakeBoxCorpus(int boxRows, int replyRecords);
