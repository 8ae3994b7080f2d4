// Browser mode as a user meets it, timed in a real browser by the helper
// browser_timings.mjs, one measurement per benchmark iteration.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// The helper as a child process that answers each word with a number.
class TimingHelper {
 public:
  TimingHelper() {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      close(toChild[1]);
      close(fromChild[0]);
      execlp(HYDROVA_NODE, HYDROVA_NODE, HYDROVA_TIMINGS_SCRIPT, HYDROVA_BINARY_PATH, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    toChild_ = fdopen(toChild[1], "w");
    fromChild_ = fdopen(fromChild[0], "r");
  }
  ~TimingHelper() {
    std::fclose(toChild_);  // end of input: the helper closes its browser and quits
    std::fclose(fromChild_);
    waitpid(pid_, nullptr, 0);
  }
  double measure(const char* what) {
    std::fprintf(toChild_, "%s\n", what);
    std::fflush(toChild_);
    char line[64];
    if (!std::fgets(line, sizeof line, fromChild_)) throw std::runtime_error("timing helper ended");
    return std::stod(line);
  }

 private:
  pid_t pid_;
  std::FILE* toChild_;
  std::FILE* fromChild_;
};

TimingHelper& helper() {
  static TimingHelper instance;
  return instance;
}

void BM_StartToFirstCatalog(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(helper().measure("startup"));
}
BENCHMARK(BM_StartToFirstCatalog)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_CalculateToResultsDrawn(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(helper().measure("calculate"));
}
BENCHMARK(BM_CalculateToResultsDrawn)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
