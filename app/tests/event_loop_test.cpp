#include "app/runtime/event_loop.h"
#include "app/runtime/system_clock.h"
#include "app/runtime/virtual_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace hydrova::app {
namespace {

TEST(EventLoop, VirtualClockLetsAMinuteTimerFireWithoutWaiting) {
  VirtualClock clock;
  EventLoop loop(clock);
  std::int64_t firedAt = -1;
  loop.setTimeout(60'000, [&] { firedAt = clock.monotonicMs(); });
  loop.run();  // returns once nothing is left
  EXPECT_EQ(firedAt, 60'000);
}

TEST(EventLoop, TimersFireInDeadlineOrderAndCancelledOnesNever) {
  VirtualClock clock;
  EventLoop loop(clock);
  std::vector<int> order;
  loop.setTimeout(300, [&] { order.push_back(3); });
  const auto cancelled = loop.setTimeout(200, [&] { order.push_back(2); });
  loop.setTimeout(100, [&] { order.push_back(1); });
  loop.cancel(cancelled);
  loop.run();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(EventLoop, RepeatingTimerKeepsItsRhythmUntilItCancelsItself) {
  VirtualClock clock;
  EventLoop loop(clock);
  std::vector<std::int64_t> times;
  EventLoop::TimerId id = 0;
  id = loop.setInterval(60'000, [&] {
    times.push_back(clock.monotonicMs());
    if (times.size() == 3) loop.cancel(id);
  });
  loop.run();
  EXPECT_EQ(times, (std::vector<std::int64_t>{60'000, 120'000, 180'000}));
}

TEST(EventLoop, QuitEndsTheRunWhileTimersRemain) {
  VirtualClock clock;
  EventLoop loop(clock);
  int ticks = 0;
  loop.setInterval(1000, [&] {
    if (++ticks == 5) loop.quit();
  });
  loop.run();
  EXPECT_EQ(ticks, 5);
}

TEST(EventLoop, WorkPostedFromAnotherThreadRunsOnTheLoopThread) {
  SystemClock clock;
  EventLoop loop(clock);
  std::thread::id ranOn;
  auto ticket = loop.beginBackgroundWork();
  std::thread worker([&loop, ticket = std::move(ticket), &ranOn]() mutable {
    loop.post([&ranOn, ticket = std::move(ticket)] { ranOn = std::this_thread::get_id(); });
  });
  loop.run();  // waits: background work is pending
  worker.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(EventLoop, VirtualClockDoesNotJumpPastPendingBackgroundWork) {
  VirtualClock clock;
  EventLoop loop(clock);
  std::vector<std::string> events;
  loop.setTimeout(10'000, [&] { events.push_back("timeout"); });
  auto ticket = loop.beginBackgroundWork();
  std::thread worker([&loop, &events, ticket = std::move(ticket)]() mutable {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop.post([&events, ticket = std::move(ticket)] { events.push_back("answer"); });
  });
  loop.run();
  worker.join();
  EXPECT_EQ(events, (std::vector<std::string>{"answer", "timeout"}));
}

TEST(EventLoop, WorkFinishingAfterTheLoopIsGoneIsDroppedSafely) {
  VirtualClock clock;
  auto loop = std::make_unique<EventLoop>(clock);
  EventLoop::Poster poster = loop->poster();
  auto ticket = loop->beginBackgroundWork();
  bool ran = false;
  loop->post([ticket] {});  // a queued task holding a ticket dies with the loop
  loop.reset();
  std::thread worker([poster, &ran, ticket = std::move(ticket)]() mutable {
    poster.post([&ran] { ran = true; });
    ticket.reset();
  });
  worker.join();
  EXPECT_FALSE(ran);
}

TEST(EventLoop, ZeroDelayTimerDoesNotStarvePostedTasks) {
  VirtualClock clock;
  EventLoop loop(clock);
  int timerRuns = 0;
  bool posted = false;
  std::function<void()> again = [&] {
    if (++timerRuns < 100 && !posted) loop.setTimeout(0, again);
  };
  loop.setTimeout(0, again);
  loop.post([&] { posted = true; });
  loop.run();
  EXPECT_TRUE(posted);
  EXPECT_LT(timerRuns, 100);
}

}  // namespace
}  // namespace hydrova::app
