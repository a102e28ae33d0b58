#pragma once

#include <functional>

#include "sms/auto_receive.h"

// Where the window announces new messages: the desktop's notification
// service (freedesktop, over D-Bus), or nowhere when there is none.
ArrivalNotifier& DesktopArrivals();

// What a click on a notification does: show that message in the window.
void OnArrivalClicked(std::function<void(const SmsBoxRow&)> show);

// Test seam: announces to `notifier` instead; null brings the desktop back.
void UseArrivalNotifierForTests(ArrivalNotifier* notifier);
