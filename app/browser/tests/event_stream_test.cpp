#include "app/browser/event_stream.h"

#include <gtest/gtest.h>

#include <thread>

namespace hydrova::app::browser {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> drain(EventStream& stream, std::uint64_t reader) {
  std::vector<std::string> got;
  std::string message;
  while (stream.next(reader, message, 0ms) == EventStream::Next::message) got.push_back(message);
  return got;
}

TEST(EventStream, ViewsCoalesceWhileEffectsKeepTheirPlace) {
  EventStream stream;
  const auto reader = stream.open();
  stream.push("view 1", true);
  stream.push("view 2", true);
  stream.push("clipboard", false);
  stream.push("view 3", true);
  stream.push("view 4", true);
  EXPECT_EQ(drain(stream, reader), (std::vector<std::string>{"view 2", "clipboard", "view 4"}));
}

TEST(EventStream, NothingIsKeptWhileNobodyReads) {
  EventStream stream;
  stream.push("lost", true);
  const auto reader = stream.open();
  stream.push("seen", true);
  EXPECT_EQ(drain(stream, reader), (std::vector<std::string>{"seen"}));
}

TEST(EventStream, ANewReaderEndsTheOneBefore) {
  EventStream stream;
  const auto first = stream.open();
  std::string message;
  std::thread waiting([&] { EXPECT_EQ(stream.next(first, message, 10s), EventStream::Next::ended); });
  const auto second = stream.open();
  waiting.join();
  stream.push("for the second", true);
  EXPECT_EQ(stream.next(second, message, 0ms), EventStream::Next::message);
  EXPECT_EQ(message, "for the second");
  stream.close(first);  // a late close of the old reader leaves the new one alone
  EXPECT_TRUE(stream.hasReader());
}

TEST(EventStream, IdleWaitAndShutDown) {
  EventStream stream;
  const auto reader = stream.open();
  std::string message;
  EXPECT_EQ(stream.next(reader, message, 5ms), EventStream::Next::idle);
  stream.shutDown();
  EXPECT_EQ(stream.next(reader, message, 10s), EventStream::Next::ended);
  EXPECT_FALSE(stream.hasReader());
}

}  // namespace
}  // namespace hydrova::app::browser
