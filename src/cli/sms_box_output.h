#pragma once

#include "row_output.h"

class SmsBox;
class SmsBoxFile;

// The rows of an SMS box as `box` and `recv` print them: num, phonenum, port,
// time, from (the sent box only) and message; in JSON, {"num":0,"phonenum",
// "port","time",("from"),"message"} objects, num a number and the rest texts.

// The list's rows first to first + count - 1, top first.
PrintedRows SmsBoxRows(const SmsBox& box, int first, int count);
// Every row of a box file, top first.
PrintedRows SmsBoxRows(const SmsBoxFile& file);
