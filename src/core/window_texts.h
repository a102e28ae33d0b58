#pragma once

#include "text/fixed_text.h"

// What the console's windows say, word for word: captions, labels and the
// About box.

inline constexpr char16_t kAppName[] = u"Vuvozaz";
// The version CMake's project() gives.
inline constexpr char16_t kAppVersion[] = u"" VUVOZAZ_VERSION;

// The main window's command buttons, tabs and port list.
inline constexpr char16_t kSystemButton[] = u"system";
inline constexpr char16_t kSendSmsButton[] = u"sendsms";
inline constexpr char16_t kSendUssdButton[] = u"sendussd";
inline constexpr char16_t kDeleteSmsButton[] = u"Deletesms";
inline constexpr char16_t kDeleteUssdButton[] = u"Deleteussd";
inline constexpr char16_t kTestButton[] = u"test";
inline constexpr char16_t kQuitButton[] = u"quit";
inline constexpr char16_t kSendResultTab[] = u"SMS Send Result";
inline constexpr char16_t kReceivingBoxTab[] = u"SMS Receiving Box";
inline constexpr char16_t kSendingBoxTab[] = u"SMS Sending Box";
inline constexpr char16_t kUssdBoxTab[] = u"USSD Box";
// The colon is the full-width one (U+FF1A).
inline constexpr char16_t kPortsInfoLabel[] = u"ports info \uFF1A";

// The connection settings dialog.
inline constexpr char16_t kSystemSetCaption[] = u"system set";
inline constexpr char16_t kServerIpLabel[] = u"server ip :";
inline constexpr char16_t kUserNameLabel[] = u"user name :";
inline constexpr char16_t kPasswordLabel[] = u"password :";
inline constexpr char16_t kOkButton[] = u"OK";
inline constexpr char16_t kCancelButton[] = u"Cancel";

// The About box and the item that opens it.
inline constexpr char16_t kAboutMenuItem[] = u"&About Vuvozaz...";
inline constexpr char16_t kAboutCaption[] = u"About Vuvozaz";
inline constexpr char16_t kAboutVersionLine[] = u"Vuvozaz, Version 1.0";
inline constexpr char16_t kAboutSecondLine[] = u"Operator console for multi-port GSM gateways";

// The USSD box page.
inline constexpr char16_t kUssdPortLabel[] = u"port :";

// The compose-SMS dialog; port boxes read "port1" to "port32".
inline constexpr char16_t kPhoneNumsLabel[] = u"phone nums :";
inline constexpr char16_t kImportButton[] = u"import";
inline constexpr char16_t kAutoPortsBox[] = u"auto ports";
inline constexpr char16_t kEncodingLabel[] = u"encoding :";
inline constexpr char16_t kGsm7BitItem[] = u"GSM-7bit";
inline constexpr char16_t kUcs2Item[] = u"UCS2";
inline constexpr char16_t kPortsGroup[] = u"ports";
inline constexpr char16_t kPortBoxPrefix[] = u"port";
inline constexpr char16_t kImportCaption[] = u"Open";
inline constexpr char16_t kImportFilter[] = u"all files(*.*)";
inline constexpr char16_t kUseUcs2Button[] = u"Use UCS2";

// The send-result page.
inline constexpr char16_t kSelectedMessageLabel[] = u"The message you selected :";
inline constexpr char16_t kEmptyButton[] = u"empty";
inline constexpr char16_t kDeleteButton[] = u"Delete";
inline constexpr char16_t kForwardButton[] = u"Forward";

// The SMS box pages ("empty" as on the send-result page).
inline constexpr char16_t kBoxDeleteButton[] = u"delete";
inline constexpr char16_t kBoxForwardButton[] = u"forward";
inline constexpr char16_t kBoxReplyButton[] = u"reply";
inline constexpr char16_t kBoxRecvButton[] = u"recv";

// The delete-SMS dialog ("Delete" and "Cancel" as elsewhere); the labels end
// in the full-width colon (U+FF1A).
inline constexpr char16_t kDeleteSmsCaption[] = u"DeleteSMS";
inline constexpr char16_t kBeginTimeLabel[] = u"Begintime\uFF1A";
inline constexpr char16_t kEndTimeLabel[] = u"Endtime\uFF1A";
inline constexpr char16_t kPhoneNumLabel[] = u"Phonenum\uFF1A";
inline constexpr char16_t kSelectAllBox[] = u"Select_all";
inline constexpr char16_t kSmsBoxLabel[] = u"R or S";
inline constexpr char16_t kSendingItem[] = u"Sending";
inline constexpr char16_t kRecvingItem[] = u"Recving";

// The USSD dialog ("port :" as on the USSD box page).
inline constexpr char16_t kSendUssdCaption[] = u"SendUSSD";
inline constexpr char16_t kUssdAnswerLabel[] = u"recv :";
inline constexpr char16_t kUssdTextLabel[] = u"send :";
inline constexpr char16_t kUssdSendButton[] = u"send";
inline constexpr char16_t kUssdRecvButton[] = u"recv";

// The delete-USSD dialog ("Select_all", "Delete" and "Cancel" as elsewhere).
inline constexpr char16_t kDeleteUssdCaption[] = u"DeleteUSSD";

// The API test console.
inline constexpr char16_t kTestCaption[] = u"test";
inline constexpr char16_t kTestResultCaption[] = u"test result";
inline constexpr char16_t kTestUrlLabel[] = u"curl :";
inline constexpr char16_t kTestEventLabel[] = u"event :";

// Over a list until its file has been read.
inline constexpr char16_t kLoadingNote[] = u"Loading\u2026";

// The status line while an exchange waits: what, and for how many seconds.
inline constexpr char16_t kWaitStatus[] = u"%1\u2026 %2 s";

// Above each message list: the filter field and the ticked rows it hides;
// in the list's context menu, the export of the rows shown.
inline constexpr char16_t kFilterLabel[] = u"filter :";
inline constexpr char16_t kFilterPlaceholder[] = u"Filter by number, text, port or state";
inline constexpr char16_t kHiddenTickedRow[] = u"1 ticked row hidden";
inline constexpr char16_t kHiddenTickedRows[] = u"%1 ticked rows hidden";
inline constexpr char16_t kExportMenuItem[] = u"Export\u2026";
inline constexpr char16_t kExportCaption[] = u"Export";
inline constexpr char16_t kExportFilter[] = u"CSV (*.csv);;JSON (*.json)";
// The file, and why it could not be written.
inline constexpr char16_t kExportFailed[] = u"Could not export to %1: %2";

// The received box's automatic fetch: the check box before the seconds, the
// unread count on the page's tab, the status line after a failed fetch, and
// the desktop notification of a new message.
inline constexpr char16_t kAutoRecvBox[] = u"auto recv every";
inline constexpr char16_t kSecondsUnit[] = u"s";
inline constexpr char16_t kUnreadTab[] = u"%1 (%2)";
inline constexpr char16_t kAutoRecvFailedNote[] = u"Automatic recv failed at %1; see the run log";
inline constexpr char16_t kArrivalTitle[] = u"SMS from %1 on port %2";
inline constexpr char16_t kShowAction[] = u"Show";
