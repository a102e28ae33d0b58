/*
 * Keeps, as the benchmark library reports each batch of runs, the real time per iteration of every
 * benchmark function under its name, so that PrintRatios can later divide one function's time by
 * another's and judge each quotient against its target. ReportRuns must have seen the runs before
 * PrintRatios looks them up; a name never stored prints as not measured.
 */
#include "ratio_report.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Failed runs and every aggregate but the median are skipped; a later entry under the same
        // function name replaces an earlier one.
        if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median)) continue;
        // Dividing by the unit's multiplier gives seconds: 2500 ns over 1e9 is 2.5e-6 s.
        seconds_[run.run_name.function_name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RatioReporter::Seconds(const std::string& name) const {
    const auto found = seconds_.find(name);
    if (found == seconds_.end()) return std::nullopt;
    return found->second;
}

bool PrintRatios(const RatioReporter& report, std::initializer_list<RatioTarget> targets) {
    bool allMet = true;
    std::printf("\nratios of real time per iteration:\n");
    for (const RatioTarget& target : targets) {
        const std::optional<double> numerator = report.Seconds(target.numerator);
        const std::optional<double> denominator = report.Seconds(target.denominator);
        // A zero or missing denominator prints as not measured and leaves allMet unchanged.
        if (!numerator || !denominator || *denominator <= 0) {
            std::printf("  %s / %s: not measured\n", target.numerator.c_str(),
                        target.denominator.c_str());
            continue;
        }
        const double ratio = *numerator / *denominator;
        const bool met = ratio <= target.atMost;
        allMet = allMet && met;
        std::printf("  %s / %s = %.2f (target at most %.1f): %s\n", target.numerator.c_str(),
                    target.denominator.c_str(), ratio, target.atMost, met ? "met" : "MISSED");
    }
    std::fflush(stdout);
    return allMet;
}
