#pragma once

#include <QWidget>

#include "api/exchange_queue.h"
#include "device/device_connection.h"
#include "files/file_queue.h"
#include "window_layout_memory.h"

class ConnectionStatusLine;
class QHBoxLayout;
class RecvSms_Rx;
class QPushButton;
class QTabWidget;
class Session;

// The main window: the command buttons, the four pages under their tabs and
// the port list. Closing it in any way ends the console; Enter does nothing.
class CVuvozazDlg : public QWidget {
    Q_OBJECT

public:
    explicit CVuvozazDlg(Session& session, QWidget* parent = nullptr);
    ~CVuvozazDlg() override;

    DeviceConnection& Connection() { return connection_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* AddCommand(QHBoxLayout* row, const char16_t* caption, void (CVuvozazDlg::*handler)());
    // The title names the gateway once connected; "system" waits while a connect does.
    void FollowConnection();
    template <class Page>
    Page* AddPage(Page* page, const char16_t* caption);
    // The received box's unread count on its tab, its automatic fetches on
    // the status line, and a click on a notification.
    void FollowAutoReceive(RecvSms_Rx& received, ConnectionStatusLine& statusLine);

    // One handler per command button.
    void OnSystem();
    void OnSendSms();
    void OnSendUssd();
    void OnDeleteSms();
    void OnDeleteUssd();
    void OnTest();
    void OnQuit();
    void ShowAbout();

    Session& session_;
    // The box files are read and written here; closing waits for the saves.
    FileQueue files_;
    // The window's exchanges wait here, never on the window's thread; closing
    // cancels them.
    ExchangeQueue exchanges_;
    DeviceConnection connection_;
    QTabWidget* tabs_;
    QPushButton* systemButton_;
    WindowLayoutMemory layoutMemory_{*this};
};
