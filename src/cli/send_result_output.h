#pragma once

#include <QString>

class SendResultBox;

// The two ways `send --wait` and `results` print rows of the send-result list,
// rows first to first + count - 1, top first: an aligned table under a header
// line, one row per line with the message's line breaks and backslashes
// written as \r, \n and \\; or one line of compact JSON, an array of
// {"taskid","phonenum","port","time","state","message"} objects of texts.
// Neither ends in a line break.
QString SendResultTable(const SendResultBox& box, int first, int count);
QString SendResultJson(const SendResultBox& box, int first, int count);
