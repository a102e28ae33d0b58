#pragma once

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The console report of a run that also keeps each benchmark's real time per
// iteration, so that operations can be compared with their baselines at the
// end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // Seconds per iteration of the benchmark function of that name (the
    // median when repeated); nothing when it did not run or failed.
    std::optional<double> Seconds(const std::string& name) const;

private:
    std::map<std::string, double> seconds_;
};

// "numerator takes at most `atMost` times as long as denominator".
struct RatioTarget {
    std::string numerator;
    std::string denominator;
    double atMost;
};

// Prints one line per target with the measured ratio and whether it is met
// (or that it was not measured, when a filter left a benchmark out); false
// when a target is missed.
bool PrintRatios(const RatioReporter& report, std::initializer_list<RatioTarget> targets);
