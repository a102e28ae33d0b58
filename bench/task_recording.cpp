/*
 * Sets up a scripted gateway that holds back the pending task's final result for 10 s, records
 * that task in a fresh session, starts the result poller and waits for its first request. It then
 * times recording a second task on this thread while that request is still outstanding, and keeps
 * the time only if the poller's exchange is still open afterwards, so the recording really
 * overlapped the wait.
 */
#include "task_recording.h"

#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "recording_notifier.h"
#include "scripted_server.h"
#include "session.h"
#include "sms/result_poller.h"
#include "target_table.h"
#include "temp_work_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr double kRecordingTargetMs = 5;
constexpr int kPendingTaskId = 3;
constexpr std::chrono::milliseconds kPollerReplyDelay = 10s;
const std::string kName = "record a send task while the result poller waits 10 s";

// Neither an answer nor a failed post has come back for the pending task.
bool StillAsking(Session& session) {
    std::lock_guard guard(session.Tasks().Lock());
    const SendTaskSlot& slot = session.Tasks().Slot(kPendingTaskId, 0);
    // Still sending with no failed post means the held-back reply has not been handled yet.
    return slot.state == SlotState::Sending && !slot.postFailing;
}

}  // namespace

void MeasureTaskRecording(TargetTable& table) {
    std::fprintf(stderr, "measuring %s\n", kName.c_str());
    ScriptedServer server;
    // The pending task's final result, held back.
    server.Queue({200,
                  "{\"result\":\"ok\",\"content\":\"taskid:" + std::to_string(kPendingTaskId) +
                      ":1:0;1:10086:3\"}",
                  kPollerReplyDelay, false});
    TempWorkDir dir;
    RecordingNotifier notifier;
    Session session(dir.Dir(), SystemLocalTime, notifier);
    ConnectionSettings settings;
    settings.serverIp = server.Address();
    settings.password = QStringLiteral("pw");
    session.Settings().Store(settings);
    session.Tasks().RecordTask(kPendingTaskId, QStringLiteral("10086"), QStringLiteral("pending"),
                               session.Clock());
    ResultPoller poller(session);
    poller.Start();
    // Without a first request the poller is not waiting, so nothing overlapping would be measured;
    // the failure still names the 5 ms target.
    if (!server.WaitForRequests(1, 5s))
        return table.AddFailure(kName, "the poller asked nothing", kRecordingTargetMs);

    QElapsedTimer recording;
    recording.start();
    session.Tasks().RecordTask(kPendingTaskId + 1, QStringLiteral("10010,10011"),
                               QStringLiteral("new"), session.Clock());
    // Nanoseconds over 1e6 give milliseconds: 1,250,000 ns is 1.25 ms.
    const double recordingMs = double(recording.nsecsElapsed()) / 1e6;

    if (!StillAsking(session))
        return table.AddFailure(kName, "the poller's exchange had ended", kRecordingTargetMs);
    table.AddTimed(kName, recordingMs, kRecordingTargetMs);
}
