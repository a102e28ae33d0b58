#pragma once

#include <QDir>
#include <QString>
#include <cstdint>

#include "api/local_clock.h"
#include "api/run_log.h"
#include "device/port_state.h"
#include "device/settings_store.h"
#include "notifier.h"
#include "sms/send_task_table.h"

class ExchangeQueue;
class FileQueue;

// Everything one console holds while it runs; the window, the command line
// and each test make their own.
class Session {
public:
    Session(const QDir& workDir, LocalClock clock, Notifier& notifier)
        : workDir_(workDir), clock_(clock), runLog_(workDir, clock), notifier_(notifier) {}

    const QDir& WorkDir() const { return workDir_; }
    const LocalClock& Clock() const { return clock_; }
    SettingsStore& Settings() { return settings_; }
    RunLog& Log() { return runLog_; }
    Notifier& Notify() { return notifier_; }
    // Written only on the user-interface thread.
    PortStatus& Ports() { return ports_; }
    SendTaskTable& Tasks() { return tasks_; }
    // The port the USSD dialog works on (1 to 32, 0 for none); kept for the
    // whole run, across openings of the dialog.
    std::uint8_t& UssdPort() { return ussdPort_; }
    // What the test console sent last; empty until it has sent.
    QString& LastTestUrl() { return lastTestUrl_; }
    QString& LastTestEvent() { return lastTestEvent_; }
    // Where the operations' exchanges wait: the window's queue while the
    // window lives; none (each exchange made on the spot) for the command line.
    ExchangeQueue* Exchanges() const { return exchanges_; }
    void UseExchanges(ExchangeQueue* exchanges) { exchanges_ = exchanges; }
    // Where the box files are read and written: the window's queue while the
    // window lives; none (each file read or written on the spot) otherwise.
    FileQueue* Files() const { return files_; }
    void UseFiles(FileQueue* files) { files_ = files; }

private:
    const QDir workDir_;
    const LocalClock clock_;
    SettingsStore settings_;
    RunLog runLog_;
    Notifier& notifier_;
    PortStatus ports_;
    SendTaskTable tasks_;
    std::uint8_t ussdPort_ = 0;
    QString lastTestUrl_;
    QString lastTestEvent_;
    ExchangeQueue* exchanges_ = nullptr;
    FileQueue* files_ = nullptr;
};
