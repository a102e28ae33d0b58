#pragma once

#include <QString>
#include <string>
#include <vector>

// What the Google Benchmark programs share.

// Where their files are written: memory-backed storage when there is some,
// so that the disk's writeback does not hide what the code costs.
QString BenchParentDir();

// Ours and the floors take turns, in a shuffled order, several times over,
// unless the command line says otherwise; each figure is the median. The
// arguments to hand benchmark::Initialize; `kept` holds the added ones.
std::vector<char*> WithInterleaving(int argc, char** argv, std::vector<std::string>& kept);
