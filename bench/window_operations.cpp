#include "window_operations.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "console_window.h"
#include "device/device_messages.h"
#include "dialog_operator.h"
#include "event_loop_wait.h"
#include "find_controls.h"
#include "message_list_operator.h"
#include "plain_box_file.h"
#include "scripted_server.h"
#include "sms/sms_messages.h"
#include "stall_meter.h"
#include "stall_probe.h"
#include "target_table.h"
#include "timed_application.h"
#include "text/fixed_text.h"
#include "ussd/ussd_messages.h"
#include "window_texts.h"

namespace {

using namespace std::chrono_literals;

constexpr double kLongestStallTargetMs = 50;
constexpr std::chrono::milliseconds kReplyDelay = 2s;

// The reply contents, as the gateway words them.
const std::string kFourIdlePorts = "portnum:4;portstate:0,0,0,0;";
const std::string kNewReceivedSms = "x;20240502100000:1:13911:new|E";
const std::string kNewSentSms = "x;20240502100000:1:13911:1:new|E";
const std::string kNewUssdRecord = "total:1;0|5|20240502100000|*100#|1|Balance 5.00|E;";

// The window, on a working directory holding a small received box, and the
// gateway it talks to.
struct WindowBench {
    // Queues the gateway's next reply, accepted, with `content`.
    void Reply(const std::string& content) {
        server.Queue(
            {200, "{\"result\":\"ok\",\"content\":\"" + content + "\"}", kReplyDelay, false});
    }

    ScriptedServer server;
    ConsoleWindow console{[](const TempWorkDir& dir) {
        if (!WritePlainReceivedBox(dir.FilePath(Text(kReceivedBoxFileName)), 3))
            std::fprintf(stderr, "the received box was not written\n");
    }};
};

void TypeInEdit(QPlainTextEdit* edit, const QString& text) {
    if (!edit) return;
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

void TickBox(QWidget& root, const QString& caption) {
    for (QCheckBox* box : root.findChildren<QCheckBox*>()) {
        // On the box itself: the control may be wider than its caption.
        if (box->text() == caption)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
}

// The page under the window's tab `tab`, brought to the front.
QWidget* PageInFront(CVuvozazDlg& window, const char16_t* tab) {
    auto* tabs = window.findChild<QTabWidget*>();
    for (int index = 0; tabs && index < tabs->count(); ++index) {
        if (tabs->tabText(index) != Text(tab)) continue;
        tabs->setCurrentIndex(index);
        return tabs->widget(index);
    }
    return nullptr;
}

void ConnectThroughSystem(WindowBench& bench, StallProbe& probe) {
    bench.Reply(kFourIdlePorts);
    bench.console.dialogs.Queue([&bench, &probe](QDialog& dialog) {
        TypeInto(dialog, Text(kServerIpLabel), bench.server.Address());
        TypeInto(dialog, Text(kPasswordLabel), QStringLiteral("pw"));
        probe.Click(dialog, Text(kOkButton));
    });
    bench.console.Press(Text(kSystemButton));
}

// What the poll timer's tick does, every 8 s while connected.
void PollTick(WindowBench& bench, StallProbe& probe) {
    bench.Reply(kFourIdlePorts);
    probe.Start();
    bench.console.window.Connection().Poll();
}

void RecvOnPage(WindowBench& bench, StallProbe& probe, const char16_t* tab,
                const std::string& records) {
    QWidget* page = PageInFront(bench.console.window, tab);
    if (!page) return;
    bench.Reply(records);
    probe.Click(*page, Text(kBoxRecvButton));
}

void DeleteTickedRow(WindowBench& bench, StallProbe& probe) {
    QWidget* page = PageInFront(bench.console.window, kReceivingBoxTab);
    QTableView* list = page ? page->findChild<QTableView*>() : nullptr;
    // The box may still be loading.
    if (!list || !RunEventLoopUntil([list] { return list->model()->rowCount() > 0; }, 10s)) return;
    TickRow(*list, 0);
    bench.Reply("");               // the delete, accepted
    bench.Reply(kNewReceivedSms);  // the reload that follows it
    probe.Click(*page, Text(kBoxDeleteButton));
}

// Opens the dialog behind the window's button `command`, lets `fill` work its
// controls, clicks `action` and waits for the outcome while the dialog is
// open, since the outcome comes back to it.
void InDialog(WindowBench& bench, StallProbe& probe, const std::string& reply,
              const char16_t* command, const char16_t* action,
              const std::function<void(QDialog&)>& fill = {}) {
    bench.Reply(reply);
    bench.console.dialogs.Queue([&probe, action, fill](QDialog& dialog) {
        if (fill) fill(dialog);
        probe.Click(dialog, Text(action));
        probe.Outcome();
    });
    bench.console.Press(Text(command));
}

void FillCompose(QDialog& dialog) {
    QPlainTextEdit* numbers = ControlLabelled<QPlainTextEdit>(dialog, Text(kPhoneNumsLabel));
    TypeInEdit(numbers, QStringLiteral("10086"));
    // The message edit is the one multi-line edit without a label.
    for (QPlainTextEdit* edit : dialog.findChildren<QPlainTextEdit*>()) {
        if (edit != numbers) TypeInEdit(edit, QStringLiteral("hello"));
    }
    TickBox(dialog, QStringLiteral("port1"));
}

void TypeUssdCode(QDialog& dialog) {
    TypeInEdit(ControlLabelled<QPlainTextEdit>(dialog, Text(kUssdTextLabel)),
               QStringLiteral("*100#"));
}

struct WindowOperation {
    const char* name;
    // Every operation but the connect itself starts right after a connect:
    // the poll timer ticks 8 s after one, and a tick's query would take the
    // reply scripted for the operation.
    bool connectFirst;
    // The events it posts, in order.
    QStringList events;
    // What it tells the operator, or nothing.
    const char16_t* told;
    void (*drive)(WindowBench&, StallProbe&);
};

// The Send SMS dialog goes last: the task it records sets the window's result
// poller asking the gateway, which would take replies scripted for later
// operations.
const WindowOperation kOperations[] = {
    {"connect (\"system\")",
     false,
     {"getportinfo"},
     kConnectSucceededMessage,
     ConnectThroughSystem},
    {"port poll tick", true, {"getportinfo"}, nullptr, PollTick},
    {"recv, SMS Receiving Box page",
     true,
     {"queryrxsms"},
     nullptr,
     [](WindowBench& bench, StallProbe& probe) {
         RecvOnPage(bench, probe, kReceivingBoxTab, kNewReceivedSms);
     }},
    {"recv, SMS Sending Box page",
     true,
     {"querysxsms"},
     nullptr,
     [](WindowBench& bench, StallProbe& probe) {
         RecvOnPage(bench, probe, kSendingBoxTab, kNewSentSms);
     }},
    {"recv, USSD Box page",
     true,
     {"rxussd"},
     nullptr,
     [](WindowBench& bench, StallProbe& probe) {
         RecvOnPage(bench, probe, kUssdBoxTab, kNewUssdRecord);
     }},
    {"delete a ticked row, SMS Receiving Box page",
     true,
     {"deletesms", "queryrxsms"},
     nullptr,
     DeleteTickedRow},
    {"Delete, DeleteSMS dialog",
     true,
     {"deletesms"},
     kDeleteSmsSucceedMessage,
     [](WindowBench& bench, StallProbe& probe) {
         InDialog(bench, probe, "total:3", kDeleteSmsButton, kDeleteButton);
     }},
    {"Delete, DeleteUSSD dialog",
     true,
     {"deleteussd"},
     kDeleteUssdSucceedMessage,
     [](WindowBench& bench, StallProbe& probe) {
         InDialog(bench, probe, "result:deleted:2", kDeleteUssdButton, kDeleteButton);
     }},
    {"send, SendUSSD dialog",
     true,
     {"txussd"},
     kSendUssdSucceedMessage,
     [](WindowBench& bench, StallProbe& probe) {
         InDialog(bench, probe, "result:1", kSendUssdButton, kUssdSendButton, TypeUssdCode);
     }},
    {"recv, SendUSSD dialog",
     true,
     {"rxussd"},
     nullptr,
     [](WindowBench& bench, StallProbe& probe) {
         InDialog(bench, probe, "x;Balance 5.00", kSendUssdButton, kUssdRecvButton);
     }},
    {"OK, test console",
     true,
     {"getportinfo"},
     nullptr,
     [](WindowBench& bench, StallProbe& probe) {
         // The reply is shown in "test result", which the operator closes.
         InDialog(bench, probe, kFourIdlePorts, kTestButton, kOkButton,
                  [&bench](QDialog&) { bench.console.dialogs.Queue(Click(Text(kOkButton))); });
     }},
    {"OK, Send SMS dialog",
     true,
     {"txsms"},
     nullptr,
     [](WindowBench& bench, StallProbe& probe) {
         InDialog(bench, probe, "taskid:5", kSendSmsButton, kOkButton, FillCompose);
     }},
};

QStringList EventsPosted(const std::vector<RecordedRequest>& requests, size_t from) {
    QStringList events;
    for (size_t index = from; index < requests.size(); ++index) {
        const QJsonDocument body =
            QJsonDocument::fromJson(QByteArray::fromStdString(requests[index].body));
        events << body.object().value(u"event").toString();
    }
    return events;
}

// Why the operation did not do what it should; empty when it did.
std::string Mismatch(const WindowOperation& operation, const QStringList& posted,
                     const QStringList& told) {
    // Only its own requests count: once the Send SMS dialog has recorded a
    // task, the result poller asks about it.
    if (posted.mid(0, operation.events.size()) != operation.events)
        return "posted \"" + posted.join(u',').toStdString() + "\"";
    const QStringList expected = operation.told ? QStringList{Text(operation.told)} : QStringList();
    if (told != expected) return "told \"" + told.join(u" / ").toStdString() + "\"";
    return {};
}

bool ConnectAgain(WindowBench& bench) {
    StallProbe probe(bench.console.session);
    ConnectThroughSystem(bench, probe);
    return probe.Outcome() && bench.console.session.Ports().connected;
}

// The 10 ms timer's longest lateness, which the machine's own scheduling
// delays inflate (the idle window shows how much).
std::string TimerNote(double timerMs) {
    char note[64];
    std::snprintf(note, sizeof note, "10 ms timer late by up to %.0f ms", timerMs);
    return note;
}

std::string Name(const WindowOperation& operation) {
    return std::string("window: ") + operation.name;
}

// False when the operation failed, which may leave a reply or a dialog's
// answer queued for the next one.
bool Measure(WindowBench& bench, const WindowOperation& operation, TargetTable& table) {
    const std::string name = Name(operation);
    std::fprintf(stderr, "measuring %s\n", name.c_str());
    if (operation.connectFirst && !ConnectAgain(bench)) {
        table.AddFailure(name, "could not connect first", kLongestStallTargetMs);
        return false;
    }
    const size_t requestsBefore = bench.server.Requests().size();
    bench.console.notifier.texts.clear();

    StallProbe probe(bench.console.session);
    operation.drive(bench, probe);
    const std::optional<Stalls> stalls = probe.Outcome();

    if (!stalls) {
        table.AddFailure(name, probe.Problem(), kLongestStallTargetMs);
        return false;
    }
    const std::string mismatch =
        Mismatch(operation, EventsPosted(bench.server.Requests(), requestsBefore),
                 bench.console.notifier.texts);
    if (!mismatch.empty()) {
        table.AddFailure(name, mismatch, kLongestStallTargetMs);
        return false;
    }
    table.AddTimed(name, stalls->handlingMs, kLongestStallTargetMs, TimerNote(stalls->timerMs));
    return true;
}

// The window with nothing to do, as long as one reply takes: what the
// machine itself adds to the timer's lateness.
void MeasureIdle(TargetTable& table) {
    std::fprintf(stderr, "measuring the idle window\n");
    StallMeter meter;
    TimedApplication::Instance().StartMeasuring();
    RunEventLoopUntil([] { return false; }, kReplyDelay);
    table.AddInformation("window: idle for 2 s", TimedApplication::Instance().LongestMs(),
                         TimerNote(double(std::max(meter.longestMs, meter.sinceTick.elapsed()))));
}

}  // namespace

void MeasureWindowOperations(TargetTable& table) {
    WindowBench bench;
    MeasureIdle(table);
    bool fine = true;
    for (const WindowOperation& operation : kOperations) {
        if (fine) {
            fine = Measure(bench, operation, table);
        } else {
            table.AddFailure(Name(operation), "not run after an earlier failure",
                             kLongestStallTargetMs);
        }
    }
}
