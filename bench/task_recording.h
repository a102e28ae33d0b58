#pragma once

class TargetTable;

// Records a send task, as the Send SMS dialog and `vuvozaz-cli send` do,
// while the result poller waits on a reply the gateway holds back for 10 s,
// and adds the time the recording took on this thread to `table`, against
// 5 ms.
void MeasureTaskRecording(TargetTable& table);
