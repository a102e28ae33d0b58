/*
 * Fixed texts for sending, fetching and deleting messages: operator messages and waits, run-log
 * lines, box and begin-time file names, and the compose dialog's counter templates. Each is a
 * char16_t array that becomes a QString where it is used, as Text or QString::fromUtf16 does. The
 * USSD box and the USSD delete also use several of them. Templates with %s are filled in order by
 * FormatWide; those with %1 to %4 take numbered arguments.
 */
#pragma once

// What the console says about sending SMS and their results, word for word.

inline constexpr char16_t kSelectPortsMessage[] = u"Please select ports!";
inline constexpr char16_t kNoUsablePortMessage[] = u"No port can be used!";
inline constexpr char16_t kEnterNumberMessage[] = u"Please enter number!";
// The example shows the accepted form: numbers separated by commas.
inline constexpr char16_t kBadNumbersMessage[] =
    u"Something wrong with the phonenums, should like \"10086,123456\"!";
inline constexpr char16_t kTooManyNumbersMessage[] = u"Too many phonenums, 50 phonenums max!";
inline constexpr char16_t kUseUcs2Message[] = u"Please use UCS-2!";
inline constexpr char16_t kUcs2TooLongMessage[] = u"Message is too long, UCS-2 300 words max!";
inline constexpr char16_t kGsm7TooLongMessage[] = u"Message is too long, GSM-7bit 600 words max!";
inline constexpr char16_t kEnterMessageMessage[] = u"Please enter message!";
inline constexpr char16_t kPostErrorMessage[] = u"Post error! Please check the connection with the device!";
inline constexpr char16_t kDecodeErrorMessage[] = u"Decode error!";
inline constexpr char16_t kTaskIdTooLargeMessage[] = u"SendSMS error: TaskID > 255";
inline constexpr char16_t kSendingSmsWait[] = u"Sending the SMS";
inline constexpr char16_t kDeletingSmsWait[] = u"Deleting SMS on the device";
inline constexpr char16_t kMayHaveReceivedMessage[] =
    u"The gateway may have received the message; check the SMS Sending Box before sending again.";
inline constexpr char16_t kImportOpenFailedMessage[] = u"Import phonenums failed, fopen error!";
inline constexpr char16_t kImportFailedMessage[] = u"Import phonenums failed!";
inline constexpr char16_t kInitSendSmsFailedMessage[] = u"Init SendSMS failed!";

// Run-log lines, each carrying its own \r\n line end.
inline constexpr char16_t kSendSmsPostErrorLog[] = u"post error in SendSMS!\r\n";
inline constexpr char16_t kResultPostErrorLog[] = u"post error in Get_SendSMSResult!\r\n";
inline constexpr char16_t kResultNoResultLog[] = u"post get no result in Get_SendSMSResult!\r\n";
inline constexpr char16_t kSendSmsFileFailedLog[] = u"fopen sendsms.txt failed!\r\n";

// The same name appears inside kSendSmsFileFailedLog, so renaming the file means changing both
// texts.
inline constexpr char16_t kSendResultFileName[] = u"sendsms.txt";

// The SMS boxes.
inline constexpr char16_t kReceivedBoxFileName[] = u"recvsms.txt";
// The _Tx names belong to the sent box; the received box has the plain ones.
inline constexpr char16_t kSentBoxFileName[] = u"recvsms_Tx.txt";
// Files holding each box's begin time, the device time its next fetch starts from.
inline constexpr char16_t kReceivedBeginTimeFileName[] = u"Config.txt";
inline constexpr char16_t kSentBeginTimeFileName[] = u"Config_Tx.txt";
inline constexpr char16_t kInitRecvSmsFailedMessage[] = u"Init RecvSMS failed!";
inline constexpr char16_t kBoxEmptyMessage[] = u"The box is empty";
inline constexpr char16_t kRecvSmsPostErrorLog[] = u"post error in RecvSMS!\r\n";
inline constexpr char16_t kDeleteSmsPostErrorLog[] = u"post error in DeleteSMS!\r\n";
// These two repeat the box file names above and must change with them.
inline constexpr char16_t kReceivedBoxSaveFailedLog[] = u"failed to open recvsms.txt!\r\n";
inline constexpr char16_t kSentBoxSaveFailedLog[] = u"failed to open recvsms_Tx.txt!\r\n";
// A fetch whose rows or begin time could not be written changes neither: the
// operator learns which file and why.
inline constexpr char16_t kFileNotWrittenMessage[] =
    u"%s could not be written (%s); nothing is lost: the next fetch asks the gateway for the same "
    u"records again.";
inline constexpr char16_t kUnreadBoxFileReason[] =
    u"it could not be read when the console started, so it is left as it is";
inline constexpr char16_t kUndeletableMessageMessage[] =
    u"A ticked message has no number, port or time, so it cannot be deleted on the device!";
// %s takes the ignored time's text; the USSD box writes this line when its walk skipped a time in
// the future.
inline constexpr char16_t kFutureBeginTimeLog[] = u"ignored a begin time in the future: %s\r\n";

// The delete-SMS dialog.
inline constexpr char16_t kEndTimeFormatMessage[] =
    u"The endtime is wrong format , should like \"20121225170000\"!";
inline constexpr char16_t kBeginTimeFormatMessage[] =
    u"The begintime is wrong format , should like \"20121225170000\"!";
inline constexpr char16_t kBadBeginTimeMessage[] =
    u"Something wrong with the begintime, should like \"20121225170000\"!";
inline constexpr char16_t kBadEndTimeMessage[] =
    u"Something wrong with the endtime, should like \"20121225170000\"!";
inline constexpr char16_t kNoMatchSmsMessage[] = u"No Match SMS";
inline constexpr char16_t kDeleteSmsSucceedMessage[] = u"Delete SMS Succeed!";

// The compose dialog's length counter and its hint when GSM-7bit cannot carry the text.
inline constexpr char16_t kSmsLengthText[] = u"%1 %2 \u00B7 %3 SMS \u00B7 %4";
inline constexpr char16_t kCharacterWord[] = u"character";
inline constexpr char16_t kCharactersWord[] = u"characters";
// "need" is for several named characters and "needs" for one; %1 is the list of those characters.
inline constexpr char16_t kNeedUcs2Text[] = u"%1 need UCS2";
inline constexpr char16_t kNeedsUcs2Text[] = u"%1 needs UCS2";
// Ends the list after three named characters: a comma, a space and an ellipsis.
inline constexpr char16_t kMoreCharactersMark[] = u", \u2026";
