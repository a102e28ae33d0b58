/*
 * Holds the fixed texts the connection code shows or logs: prompts for empty settings, connect and
 * loss notices, a run-log entry, and the status-line patterns that StatusText fills.
 */
#pragma once

// What the console says about the connection, word for word.

inline constexpr char16_t kConnectFirstMessage[] = u"Please set \"system\" to connect the device first!";
inline constexpr char16_t kBadServerIpMessage[] = u"Something wrong with Server IP address!";
inline constexpr char16_t kSetServerIpMessage[] = u"Please set server IP!";
inline constexpr char16_t kSetUserNameMessage[] = u"Please set user name!";
inline constexpr char16_t kSetPasswordMessage[] = u"Please set password!";
inline constexpr char16_t kConnectFailedMessage[] = u"Failed to connect the device!";
inline constexpr char16_t kConnectSucceededMessage[] = u"Succeed to connect the device!";
inline constexpr char16_t kConnectionLostMessage[] = u"Lost connection with the device!";
// This is a log entry, so it carries its own line end, and the run log adds another after it.
inline constexpr char16_t kPortInfoPostErrorLog[] = u"post error in Get_DeviceInfo!\r\n";

// The connection's status line. %1, %2, ... are filled in with QString::arg.
inline constexpr char16_t kConnectingWait[] = u"Connecting";
// The wait text of a poll; a connect shows kConnectingWait instead.
inline constexpr char16_t kPollingWait[] = u"Asking the port states";
inline constexpr char16_t kConnectedStatus[] = u"Connected to %1 \u00B7 %2 ports \u00B7 last poll %3";
inline constexpr char16_t kNotConnectedStatus[] = u"Not connected";
inline constexpr char16_t kNotConnectedBecauseStatus[] = u"Not connected: %1";
inline constexpr char16_t kLostStatus[] = u"Connection lost at %1: %2";
