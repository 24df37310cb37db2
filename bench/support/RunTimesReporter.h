#pragma once
// The console report of a benchmark program that also keeps each
// benchmark's real time per iteration, in seconds, for the ratios the program
// prints at the end. A benchmark is named "Function" or "Function/args"
// (without options such as "/min_time:0.200" or "/real_time"). Its time is
// the best of its runs; a benchmark that reports only aggregates gives its
// median.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

class RunTimesReporter : public benchmark::ConsoleReporter {
public:
    RunTimesReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string name =
                r.run_name.args.empty() ? r.run_name.function_name : r.run_name.function_name + "/" + r.run_name.args;
            const double t = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (r.run_type == Run::RT_Iteration) {
                auto it = _best.find(name);
                if (it == _best.end() || t < it->second) _best[name] = t;
            } else if (r.aggregate_name == "median") {
                _median[name] = t;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration; not a number when the benchmark did not run.
    double Seconds(const std::string& name) const {
        if (auto it = _best.find(name); it != _best.end()) return it->second;
        if (auto it = _median.find(name); it != _median.end()) return it->second;
        return NAN;
    }

private:
    std::map<std::string, double> _best;
    std::map<std::string, double> _median;
};
