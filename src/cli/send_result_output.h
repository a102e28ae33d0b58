#pragma once

#include "row_output.h"

class SendResultBox;
class SendResultFile;

// The rows of the send-result list as `send --wait` and `results` print
// them: taskid, phonenum, port, time, state and message; in JSON,
// {"taskid","phonenum","port","time","state","message"} objects of texts.

// The list's rows first to first + count - 1, top first.
PrintedRows SendResultRows(const SendResultBox& box, int first, int count);
// Every row of sendsms.txt, top first.
PrintedRows SendResultRows(const SendResultFile& file);
