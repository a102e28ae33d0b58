#pragma once

#include <optional>
#include <string>
#include <vector>

// What the window benchmark measured, one row per operation, printed at the
// end against each row's target.
class TargetTable {
public:
    // A measurement held against `targetMs`; `note`, when given, is printed
    // after the result.
    void AddTimed(std::string operation, double measuredMs, double targetMs, std::string note = {});
    // The same for a measurement in megabytes.
    void AddMegabytes(std::string operation, double measuredMb, double targetMb, std::string note = {});
    // A measurement shown for information, with no target.
    void AddInformation(std::string operation, double measuredMs, std::string note = {});
    // An operation that could not be measured (against `targetMs`, or for
    // information): `why` is printed and the row counts as missed.
    void AddFailure(std::string operation, std::string why, std::optional<double> targetMs);

    // Prints every row; true when every target was met.
    bool Print() const;

private:
    struct Row {
        std::string operation;
        std::optional<double> measured;  // none when it failed
        std::optional<double> target;    // none for information
        std::string why;  // of a failure, or the note of a measurement
        const char* unit = "ms";
    };
    std::vector<Row> rows_;
};
