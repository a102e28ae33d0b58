#pragma once

#include <QString>

class SmsBox;

// The two ways `box` and `recv` print rows of an SMS box, rows first to
// first + count - 1, top first: a table of num, phonenum, port, time, from
// (the sent box only) and message, as `results` prints its table; or one line
// of compact JSON, an array of {"num":0,"phonenum","port","time",("from"),
// "message"} objects, num a number and the rest texts. Neither ends in a line
// break.
QString SmsBoxTable(const SmsBox& box, int first, int count);
QString SmsBoxJson(const SmsBox& box, int first, int count);
