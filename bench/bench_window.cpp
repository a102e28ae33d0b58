// vuvozaz-bench-window: how the main window keeps answering while its
// operations wait for a slow gateway, how soon it shows on a large received
// box, how quickly its filter follows typing, and how long recording a send
// task takes while the result poller waits. Prints one row per measurement
// against its target; exits 1 when a target is missed. Run by scripts/bench,
// not by the tests.
#include "api/http_transport.h"
#include "filter_typing.h"
#include "target_table.h"
#include "task_recording.h"
#include "temp_config_home.h"
#include "timed_application.h"
#include "window_opening.h"
#include "window_operations.h"

namespace {

QtMessageHandler passOn = nullptr;

// The offscreen platform warns at every window it shows that it cannot pass
// size hints on; the progress lines read better without it.
void SkipSizeHintWarnings(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (message.contains(u"propagateSizeHints")) return;
    passOn(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The window needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Windows open as they would at a first start, and remember nothing of the user's.
    const TempConfigHome configHome;
    passOn = qInstallMessageHandler(SkipSizeHintWarnings);
    TimedApplication app(argc, argv);
    InitHttpTransport();

    TargetTable table;
    MeasureWindowOperations(table);
    MeasureWindowOpening(table);
    MeasureFilterTyping(table);
    MeasureTaskRecording(table);
    return table.Print() ? 0 : 1;
}
