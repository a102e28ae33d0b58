/*
 * Holds the gateway's two endpoint URLs and its JSON event bodies as wide templates with %s and %d
 * conversions, which FormatWide fills in argument order. Every value sits inside quotes, integers
 * too, so the gateway receives strings throughout.
 */
#pragma once

// The gateway's endpoints and the event templates, exactly as the gateway
// expects them. Fill them through the builders of requests.h, which escape
// every text value; formatting a template directly skips that.

inline constexpr char16_t kTaskHandleUrlTemplate[] = u"http://%s/API/TaskHandle";
inline constexpr char16_t kQueryInfoUrlTemplate[] = u"http://%s/API/QueryInfo";

inline constexpr char kContentTypeHeader[] = "Content-Type:application/json;charset=UTF-8";

inline constexpr char16_t kGetPortInfoTemplate[] = u"{\"event\":\"getportinfo\"}";
// TxSms fills userid with 0, and encoding takes the number of SmsEncoding, 0 or 8.
inline constexpr char16_t kTxSmsTemplate[] =
    u"{\"event\":\"txsms\",\"userid\":\"%d\",\"num\":\"%s\",\"port\":\"%s\",\"encoding\":\"%d\","
    u"\"smsinfo\":\"%s\"}";
inline constexpr char16_t kQueryTxSmsTemplate[] =
    u"{\"event\":\"querytxsms\",\"taskid\":\"%d\",\"num\":\"%s\"}";
inline constexpr char16_t kQueryRxSmsTemplate[] = u"{\"event\":\"queryrxsms\",\"begintime\":\"%s\"}";
inline constexpr char16_t kQuerySxSmsTemplate[] = u"{\"event\":\"querysxsms\",\"begintime\":\"%s\"}";
inline constexpr char16_t kDeleteSmsTemplate[] =
    u"{\"event\":\"deletesms\",\"port\":\"%s\",\"phonenum\":\"%s\",\"begintime\":\"%s\","
    u"\"endtime\":\"%s\",\"smsbox\":\"%s\",\"clear\":\"%s\"}";
inline constexpr char16_t kTxUssdTemplate[] = u"{\"event\":\"txussd\",\"port\":\"%d\",\"ussd\":\"%s\"}";
inline constexpr char16_t kRxUssdTemplate[] = u"{\"event\":\"rxussd\",\"port\":\"%d\"}";
inline constexpr char16_t kRxUssdSinceTemplate[] =
    u"{\"event\":\"rxussd\",\"port\":\"%d\",\"begintime\":\"%s\"}";
inline constexpr char16_t kDeleteUssdRecordTemplate[] =
    u"{\"event\":\"deleteussd\",\"port\":\"%s\",\"num\":\"%s\"}";
// This is the same event as kDeleteUssdRecordTemplate, but num takes an integer here and text
// there, so each has its own builder.
inline constexpr char16_t kDeleteUssdPortsTemplate[] =
    u"{\"event\":\"deleteussd\",\"port\":\"%s\",\"num\":\"%d\"}";
