/*
 * Keeps one row per operation, each with an optional measurement, an optional target and a unit,
 * and prints them in the order they were added as a column-aligned table. A row is judged met or
 * MISSED only when it has both values; a row without a measurement always fails the table, while
 * one without a target is information.
 */
#include "target_table.h"

#include <algorithm>
#include <cstdio>

namespace {
// A missing value prints as "-"; 12.345 in ms prints as "12.35 ms".
std::string Formatted(const std::optional<double>& value, const char* unit) {
    if (!value) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %s", *value, unit);
    return text;
}
}  // namespace

void TargetTable::AddTimed(std::string operation, double measuredMs, double targetMs, std::string note) {
    rows_.push_back({std::move(operation), measuredMs, targetMs, std::move(note)});
}

void TargetTable::AddMegabytes(std::string operation, double measuredMb, double targetMb, std::string note) {
    rows_.push_back({std::move(operation), measuredMb, targetMb, std::move(note), "MB"});
}

void TargetTable::AddInformation(std::string operation, double measuredMs, std::string note) {
    rows_.push_back({std::move(operation), measuredMs, std::nullopt, std::move(note)});
}

void TargetTable::AddFailure(std::string operation, std::string why,
                             std::optional<double> targetMs) {
    rows_.push_back({std::move(operation), std::nullopt, targetMs, std::move(why)});
}

bool TargetTable::Print() const {
    // The operation column is as wide as its longest name, and never narrower than the
    // nine-character header.
    int width = int(std::string("operation").size());
    for (const Row& row : rows_) width = std::max(width, int(row.operation.size()));
    std::printf("\n%-*s  %12s  %9s  %s\n", width, "operation", "measured", "target", "result");
    bool allMet = true;
    for (const Row& row : rows_) {
        std::string result = "info";
        // This fails the table even for an information row that carries no target.
        if (!row.measured) {
            result = "FAILED: " + row.why;
            allMet = false;
        } else if (row.target) {
            const bool met = *row.measured <= *row.target;
            result = met ? "met" : "MISSED";
            allMet = allMet && met;
        }
        // A failure's reason is already part of the result, so the note is appended only to
        // measured rows.
        if (row.measured && !row.why.empty()) result += "  (" + row.why + ")";
        std::printf("%-*s  %12s  %9s  %s\n", width, row.operation.c_str(),
                    Formatted(row.measured, row.unit).c_str(), Formatted(row.target, row.unit).c_str(),
                    result.c_str());
    }
    std::fflush(stdout);
    return allMet;
}
