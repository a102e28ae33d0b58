#pragma once

#include <utility>

// Runs an operation that hands its outcome to a callback, for a session
// without an exchange queue (the command line, the core tests), where the
// callback runs before the operation returns.
template <class Outcome, class Operation>
Outcome OnTheSpot(Outcome none, Operation operation) {
    Outcome result = std::move(none);
    operation([&result](Outcome outcome) { result = std::move(outcome); });
    return result;
}
