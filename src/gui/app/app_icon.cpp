#include "app_icon.h"

QIcon AppIcon() {
    // The resource lives in a static library: nothing would pull it in otherwise.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(vuvozaz);
        return true;
    }();
    Q_UNUSED(loaded);
    return QIcon(QStringLiteral(":/vuvozaz.svg"));
}
