#pragma once

#include <QCheckBox>
#include <QGridLayout>
#include <array>

#include "device/port_state.h"

// The check boxes "port1" to "port32" of the dialogs that choose ports.
using PortBoxes = std::array<QCheckBox*, kMaxPorts>;

// Adds the 32 boxes to `grid` in four rows of eight, as the port states read
// when the dialog opened have them: the boxes of unusable ports disabled, and
// on a gateway of 4, 8 or 16 ports only its own shown (any other count shows
// all 32). Hidden boxes keep their place, so the rows do not shift.
PortBoxes AddPortBoxes(QGridLayout& grid, const PortStatus& ports);

// While a choice that covers the ports ("auto ports", "Select_all") is on,
// the boxes are ignored: disables the boxes of usable ports, or enables them
// again. The boxes of unusable ports stay disabled either way.
void SetUsablePortBoxesEnabled(const PortBoxes& boxes, const PortStatus& ports, bool enabled);

// Which boxes are ticked, port p at index p - 1.
std::array<bool, kMaxPorts> TickedPorts(const PortBoxes& boxes);
