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
inline constexpr char16_t kPortInfoPostErrorLog[] = u"post error in Get_DeviceInfo!\r\n";
