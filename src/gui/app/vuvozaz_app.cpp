#include "vuvozaz_app.h"

#include "app_icon.h"
#include "vuvozaz_dlg.h"
#include "window_texts.h"

CVuvozazApp::CVuvozazApp(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(Text(kAppName));
    setApplicationVersion(Text(kAppVersion));
    // Lets a Wayland desktop match the window to its menu entry and icon.
    setDesktopFileName(QStringLiteral("vuvozaz"));
    setWindowIcon(AppIcon());
}

int CVuvozazApp::Run(Session& session) {
    // Qt quits when its last window closes: closing the main window in any
    // way ends the console at once.
    CVuvozazDlg window(session);
    window.show();
    return exec();
}
