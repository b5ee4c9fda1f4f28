#include "census/census.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace census {

namespace {

// How far the workers may run ahead of the record handed over last, so that a soup that takes
// long holds back a bounded number of records.
constexpr std::uint64_t kWindow = 1 << 16;
// The records are handed over in batches: the calling thread is woken when the record of a soup
// this many ahead is done, or after the longest wait, rather than once a soup, which would cost
// each worker a wake-up of another core per soup.
constexpr std::uint64_t kBatch = 64;
constexpr auto kLongestWait = std::chrono::milliseconds(50);
constexpr std::uint64_t kNoJob = ~std::uint64_t{0};

class Queue {
 public:
  Queue(const CensusPlan& plan) : plan_(plan), perRules_(ShardSoups(plan.soups, plan.shard)) {
    jobs_ = perRules_ * plan.rules.size();
  }

  void Work() {
    std::unique_ptr<SoupRun> run;
    std::size_t runRules = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      ready_.wait(lock, [&] { return stop_ || next_ == jobs_ || next_ < handed_ + kWindow; });
      if (stop_ || next_ == jobs_) return;
      const std::uint64_t job = next_++;
      lock.unlock();
      const std::size_t rules = static_cast<std::size_t>(job / perRules_);
      if (!run || runRules != rules) {
        CensusSetup setup = plan_.setup;
        const std::vector<sim::NeighbourhoodEntry>& own = plan_.rules[rules].neighbourhoods;
        if (!own.empty()) sim::SetNeighbourhoodCycle(own, setup.neighbourhoods, setup.cycleLength);
        run = std::make_unique<SoupRun>(setup, plan_.rules[rules].table);
        runRules = rules;
      }
      const std::uint64_t soup = plan_.shard.part - 1 + (job % perRules_) * plan_.shard.parts;
      Record record{plan_.rules[rules].label, run->Run(soup)};
      lock.lock();
      done_.emplace(job, std::move(record));
      if (job == wakeAt_) handOver_.notify_one();
    }
  }

  bool HandOver(const std::function<bool(const Record&)>& take) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (handed_ < jobs_) {
      auto found = done_.find(handed_);
      if (found == done_.end()) {
        // The next record is not done: wait for the one a batch ahead, or for the next where that
        // is done already.
        wakeAt_ = std::min(handed_ + kBatch, jobs_) - 1;
        if (done_.count(wakeAt_) != 0) wakeAt_ = handed_;
        handOver_.wait_for(lock, kLongestWait, [&] { return done_.count(wakeAt_) != 0; });
        wakeAt_ = kNoJob;
        continue;
      }
      Record record = std::move(found->second);
      done_.erase(found);
      ++handed_;
      lock.unlock();
      const bool more = take(record);
      lock.lock();
      if (!more) {
        stop_ = true;
        ready_.notify_all();
        return false;
      }
      ready_.notify_all();
    }
    return true;
  }

 private:
  const CensusPlan& plan_;
  std::uint64_t perRules_, jobs_;
  std::mutex mutex_;
  std::condition_variable ready_, handOver_;
  std::uint64_t next_ = 0, handed_ = 0;
  std::uint64_t wakeAt_ = kNoJob;   // the job whose record wakes the calling thread
  bool stop_ = false;
  std::map<std::uint64_t, Record> done_;
};

}  // namespace

std::uint64_t ShardSoups(std::uint64_t soups, const Shard& shard) {
  const std::uint64_t first = shard.part - 1;
  return soups > first ? (soups - first - 1) / shard.parts + 1 : 0;
}

int DefaultThreads() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool RunCensus(const CensusPlan& plan, const std::function<bool(const Record&)>& take) {
  Queue queue(plan);
  std::vector<std::thread> workers;
  for (int i = 0; i < plan.threads; ++i) workers.emplace_back([&] { queue.Work(); });
  const bool whole = queue.HandOver(take);
  for (std::thread& worker : workers) worker.join();
  return whole;
}

}  // namespace census
