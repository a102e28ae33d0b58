#pragma once

#include <QStringList>
#include <functional>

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
    // Whether the window has read its box files when the constructor returns.
    enum class Opening { BoxesRead, BoxesBeingRead };

    // `prepare` writes the files the console should find in its directory
    // when it starts.
    explicit ConsoleWindow(const std::function<void(const TempWorkDir&)>& prepare = {},
                           Opening opening = Opening::BoxesRead);

    // Clicks the command button with that caption.
    void Press(const QString& caption);
    // Connects through "system" to `server`, which has its reply queued,
    // keeping the default user name and typing a password.
    void ConnectTo(const ScriptedServer& server);
    // Until the connect that "system" started has its answer.
    void WaitForConnect();
    // Until every exchange the window started has its answer and every file
    // written after one is done.
    void WaitForExchanges();
    // Until every box file the window read or wrote is done and shown.
    void WaitForFiles();
    // The port list as the operator reads it, one "port state" text per row.
    QStringList PortRows() const;
    // The page under the tab `tab`, brought to the front; null for none.
    QWidget* ShowPage(const QString& tab);

    TempWorkDir dir;
    RecordingNotifier notifier;
    Session session;
    DialogOperator dialogs;
    CVuvozazDlg window{session};
};
