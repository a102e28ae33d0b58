/*
 * Builds and reads the port check boxes that the port-choosing dialogs share. The same PortBoxes
 * array and the PortStatus read at opening are passed back in later calls, so enabling and reading
 * follow the boxes as laid out here.
 */
#include "port_boxes.h"

#include "window_texts.h"

PortBoxes AddPortBoxes(QGridLayout& grid, const PortStatus& ports) {
    constexpr int kPortsPerRow = 8;
    const int count = ports.portCount;
    // A count of 12, for example, is not 4, 8 or 16, so all kMaxPorts boxes stay visible.
    const int visible = count == 4 || count == 8 || count == 16 ? count : kMaxPorts;
    PortBoxes boxes{};
    for (int port = 1; port <= kMaxPorts; ++port) {
        auto* box = new QCheckBox(Text(kPortBoxPrefix) + QString::number(port));
        box->setEnabled(ports.Usable(port));
        QSizePolicy policy = box->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        box->setSizePolicy(policy);
        // Port p goes to row (p - 1) / 8 and column (p - 1) % 8, so port 10 lands at row 1, column
        // 1.
        grid.addWidget(box, (port - 1) / kPortsPerRow, (port - 1) % kPortsPerRow);
        // Only hidden explicitly: showing a box before its dialog has it would
        // open the box as a window of its own.
        if (port > visible) box->hide();
        boxes[size_t(port - 1)] = box;
    }
    return boxes;
}

void SetUsablePortBoxesEnabled(const PortBoxes& boxes, const PortStatus& ports, bool enabled) {
    for (int port = 1; port <= kMaxPorts; ++port) {
        // Boxes of unusable ports are skipped, so they keep the disabled state AddPortBoxes gave
        // them.
        if (ports.Usable(port)) boxes[size_t(port - 1)]->setEnabled(enabled);
    }
}

std::array<bool, kMaxPorts> TickedPorts(const PortBoxes& boxes) {
    std::array<bool, kMaxPorts> ticked{};
    // Hidden and disabled boxes are read too, and their ticks are reported as they stand.
    for (size_t i = 0; i < boxes.size(); ++i) ticked[i] = boxes[i]->isChecked();
    return ticked;
}
