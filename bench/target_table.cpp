#include "target_table.h"

#include <algorithm>
#include <cstdio>

namespace {
std::string Milliseconds(const std::optional<double>& ms) {
    if (!ms) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", *ms);
    return text;
}
}  // namespace

void TargetTable::AddTimed(std::string operation, double measuredMs, double targetMs, std::string note) {
    rows_.push_back({std::move(operation), measuredMs, targetMs, std::move(note)});
}

void TargetTable::AddInformation(std::string operation, double measuredMs, std::string note) {
    rows_.push_back({std::move(operation), measuredMs, std::nullopt, std::move(note)});
}

void TargetTable::AddFailure(std::string operation, std::string why,
                             std::optional<double> targetMs) {
    rows_.push_back({std::move(operation), std::nullopt, targetMs, std::move(why)});
}

bool TargetTable::Print() const {
    int width = int(std::string("operation").size());
    for (const Row& row : rows_) width = std::max(width, int(row.operation.size()));
    std::printf("\n%-*s  %12s  %9s  %s\n", width, "operation", "measured", "target", "result");
    bool allMet = true;
    for (const Row& row : rows_) {
        std::string result = "info";
        if (!row.measuredMs) {
            result = "FAILED: " + row.why;
            allMet = false;
        } else if (row.targetMs) {
            const bool met = *row.measuredMs <= *row.targetMs;
            result = met ? "met" : "MISSED";
            allMet = allMet && met;
        }
        if (row.measuredMs && !row.why.empty()) result += "  (" + row.why + ")";
        std::printf("%-*s  %12s  %9s  %s\n", width, row.operation.c_str(),
                    Milliseconds(row.measuredMs).c_str(), Milliseconds(row.targetMs).c_str(),
                    result.c_str());
    }
    std::fflush(stdout);
    return allMet;
}
