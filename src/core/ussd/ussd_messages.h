#pragma once

// What the console says about USSD, word for word. The texts it shares with
// SMS ("Post error! ...", "Decode error!", "Please enter message!", "No port
// can be used!", "The box is empty") are in sms/sms_messages.h.
inline constexpr char16_t kPortUnavailableMessage[] = u"The port is unavailable!";
inline constexpr char16_t kUssdTooLongMessage[] = u"USSD text is too long, 255 characters max!";
inline constexpr char16_t kSendUssdSucceedMessage[] = u"Send ussd succeed!";
inline constexpr char16_t kSendUssdFailedMessage[] = u"Send ussd failed!";
inline constexpr char16_t kNoUssdFunctionMessage[] = u"No USSD Function";
inline constexpr char16_t kDeleteUssdSucceedMessage[] = u"Delete USSD Succeed!";
inline constexpr char16_t kSendUssdPostErrorLog[] = u"post error in SendUSSD!\r\n";
// The blank before "!" belongs to the text.
inline constexpr char16_t kRecvUssdPostErrorLog[] = u"post error in RecvUSSD !\r\n";
inline constexpr char16_t kDeleteUssdPostErrorLog[] = u"post error in DeleteUSSD!\r\n";
inline constexpr char16_t kUndeletableRecordMessage[] =
    u"A ticked record has no port or record number, so it cannot be deleted on the device!";
inline constexpr char16_t kDeletingUssdWait[] = u"Deleting USSD records on the device";
inline constexpr char16_t kSendingUssdWait[] = u"Sending the USSD code";
inline constexpr char16_t kReadingUssdWait[] = u"Reading the USSD answer";
inline constexpr char16_t kFetchingUssdWait[] = u"Fetching the USSD records";
