#pragma once

#include <QIcon>

// The console's own icon, for every window and the About box.
QIcon AppIcon();
