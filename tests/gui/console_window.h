#pragma once

#include <QStringList>

#include "app/vuvozaz_dlg.h"
#include "dialog_operator.h"
#include "recording_notifier.h"
#include "session.h"
#include "temp_work_dir.h"

class QTableView;
class ScriptedServer;

// A console's main window, shown, on a temporary directory: what it tells the
// operator is recorded and its dialogs are answered by `dialogs`.
struct ConsoleWindow {
    ConsoleWindow();

    // Clicks the command button with that caption.
    void Press(const QString& caption);
    // Connects through "system" to `server`, which has its reply queued,
    // keeping the default user name and typing a password.
    void ConnectTo(const ScriptedServer& server);
    // The port list as the operator reads it, one "port state" text per row.
    QStringList PortRows() const;

    TempWorkDir dir;
    RecordingNotifier notifier;
    Session session{dir.Dir(), SystemLocalTime, notifier};
    DialogOperator dialogs;
    CVuvozazDlg window{session};
};
