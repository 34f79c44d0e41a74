// Loading and saving the settings file as the main window does it (create reads, destroy
// reads again, writes and saves), against libinih parsing the same bytes in the same run.
// Prints the times, the lines per second, and at the end the two ratios the targets are
// about: load plus save against inih's parse (target at most 2), and the time per line at
// 100,000 lines against that at 10,000 (target at most 1.5).
#include <benchmark/benchmark.h>
#include <ini.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "SettingsExamples.h"
#include "native/PosixTextFileSystem.h"

namespace {
namespace fs = std::filesystem;

const int Sizes[] = {10000, 100000};

struct TBenchFile {
  std::string dir;
  std::wstring exe;
  std::string ini;
};

// One settings file per size, as a save would leave it: a quarter of the projects lie in
// folders with Japanese names.
const TBenchFile& FileFor(int lines) {
  static std::map<int, TBenchFile> made;
  auto found = made.find(lines);
  if (found != made.end()) return found->second;
  std::string pattern = (fs::temp_directory_path() / "qvbench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  TBenchFile& f = made[lines];
  f.dir = pattern;
  f.exe = std::wstring(f.dir.begin(), f.dir.end()) + L"/Quorvane.exe";
  f.ini = f.dir + "/Quorvane.ini";
  TFormSettings s;
  s.ShowHeapMemory = true;
  s.ActiveItemIndex = 1;
  s.LastUseIDE = L"Delphi 7";
  s.BootSnd = L"C:\\Sounds\\start.wav";
  for (int i = 1; i < lines; ++i) {
    const std::wstring n = std::to_wstring(100000 + i);
    s.Actives.push_back((i % 4 ? L"C:\\Projects\\Client" : L"C:\\開発\\顧客") + n + L"\\Source\\Project" + n + L".dpr");
  }
  TPosixTextFileSystem files;
  SaveLikeFormDestroy(f.exe, files, s);
  return f;
}

void FormCreate(benchmark::State& state) {
  const TBenchFile& f = FileFor(int(state.range(0)));
  TPosixTextFileSystem files;
  for (auto _ : state) {
    auto list = std::make_unique<TFormSettings>(LoadLikeFormCreate(f.exe, files));
    // The window keeps its list; freeing it is no part of the handler.
    state.PauseTiming();
    list.reset();
    state.ResumeTiming();
  }
  state.counters["lines/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void FormDestroy(benchmark::State& state) {
  const TBenchFile& f = FileFor(int(state.range(0)));
  TPosixTextFileSystem files;
  const TFormSettings s = LoadLikeFormCreate(f.exe, files);
  for (auto _ : state) SaveLikeFormDestroy(f.exe, files, s);
  state.counters["lines/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// The file alone: the load of the constructor, and the save of UpdateFile.
void Load(benchmark::State& state) {
  const TBenchFile& f = FileFor(int(state.range(0)));
  TPosixTextFileSystem files;
  for (auto _ : state) {
    auto ini = std::make_unique<TMemIniFileEx>(f.exe, files);
    state.PauseTiming();
    ini.reset();
    state.ResumeTiming();
  }
  state.counters["lines/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void Save(benchmark::State& state) {
  const TBenchFile& f = FileFor(int(state.range(0)));
  TPosixTextFileSystem files;
  for (auto _ : state) {
    state.PauseTiming();
    auto ini = std::make_unique<TMemIniFileEx>(f.exe, files);
    state.ResumeTiming();
    ini->UpdateFile();
    state.PauseTiming();
    ini.reset();
    state.ResumeTiming();
  }
  state.counters["lines/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void InihParse(benchmark::State& state) {
  const TBenchFile& f = FileFor(int(state.range(0)));
  long entries = 0;
  for (auto _ : state) {
    ini_parse(
        f.ini.c_str(),
        [](void* user, const char*, const char*, const char*) {
          ++*static_cast<long*>(user);
          return 1;
        },
        &entries);
    benchmark::DoNotOptimize(entries);
  }
  state.counters["lines/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// The fastest of the repetitions stands for each: this machine is shared, and other work only
// ever adds time.
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

#define QV_INI_BENCH(name)                                                                                             \
  BENCHMARK(name)->Arg(Sizes[0])->Arg(Sizes[1])->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest)
QV_INI_BENCH(FormCreate);
QV_INI_BENCH(FormDestroy);
QV_INI_BENCH(Load);
QV_INI_BENCH(Save);
QV_INI_BENCH(InihParse);

// Keeps each run's time (milliseconds per iteration) for the summary.
class TSummary : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions, the fastest stands for the run.
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && !fastest_.count(r.run_name.str()))
        ms_[r.run_name.str()] = r.GetAdjustedRealTime();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min") {
        fastest_.insert(r.run_name.str());
        ms_[r.run_name.str()] = r.GetAdjustedRealTime();
      }
    }
  }
  double Ms(const char* name, int lines) const {
    auto found = ms_.find(std::string(name) + "/" + std::to_string(lines));
    return found == ms_.end() ? 0 : found->second;
  }

private:
  std::map<std::string, double> ms_;
  std::set<std::string> fastest_;
};
} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TSummary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);
  // Load plus save: the file read into the object and written back. The two handlers do more:
  // the create handler copies every line out into the list, the destroy handler loads the
  // file once more, rebuilds "Actives" from the list and parses the whole content again.
  double perLine[2][2] = {};
  std::printf("\n%8s %9s %9s %10s %6s %11s %11s %10s %6s %9s\n", "lines", "load", "save", "load+save", "/inih",
              "FormCreate", "FormDestroy", "both", "/inih", "inih");
  for (int i = 0; i < 2; ++i) {
    const int n = Sizes[i];
    const double load = summary.Ms("Load", n), save = summary.Ms("Save", n);
    const double create = summary.Ms("FormCreate", n), destroy = summary.Ms("FormDestroy", n);
    const double inih = summary.Ms("InihParse", n);
    perLine[0][i] = (load + save) / n;
    perLine[1][i] = (create + destroy) / n;
    std::printf("%8d %7.2fms %7.2fms %8.2fms %6.2f %9.2fms %9.2fms %8.2fms %6.2f %7.2fms\n", n, load, save, load + save,
                inih > 0 ? (load + save) / inih : 0, create, destroy, create + destroy,
                inih > 0 ? (create + destroy) / inih : 0, inih);
  }
  for (int k = 0; k < 2; ++k)
    std::printf("%s: %.0f lines/s at %d; time per line at %d against %d: %.2f\n", k ? "both handlers" : "load+save",
                perLine[k][1] > 0 ? 1000 / perLine[k][1] : 0, Sizes[1], Sizes[1], Sizes[0],
                perLine[k][0] > 0 ? perLine[k][1] / perLine[k][0] : 0);
  for (const int n : Sizes) fs::remove_all(fs::path(FileFor(n).dir));
  benchmark::Shutdown();
}
