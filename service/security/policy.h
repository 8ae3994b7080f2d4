// The limits of the service in one place, so an operator reading the code
// sees every rule that guards the accounts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hydrova::service::policy {

// The app caches its session id for a day from each start; a session lives
// as long as it keeps being used.
inline constexpr std::int64_t kSessionIdleSeconds = 30 * 86400;
// Writing last_seen on every request would turn reads into writes.
inline constexpr std::int64_t kSessionTouchSeconds = 3600;
inline constexpr std::int64_t kTokenLifetimeSeconds = 30 * 86400;

inline constexpr std::size_t kCaptchaDigits = 4;
inline constexpr std::int64_t kCaptchaLifetimeSeconds = 300;
// Failed sign-ins (per phone and per session) after which the captcha is demanded.
inline constexpr std::int64_t kFailuresBeforeCaptcha = 3;
inline constexpr std::int64_t kFailureWindowSeconds = 3600;

inline constexpr std::size_t kSmsDigits = 6;
inline constexpr std::int64_t kSmsLifetimeSeconds = 600;
inline constexpr std::int64_t kSmsAttempts = 5;
inline constexpr std::int64_t kSmsIntervalSeconds = 60;
inline constexpr std::int64_t kSmsPerPhonePerDay = 10;
inline constexpr std::int64_t kSmsPerSessionPerDay = 20;

// Field sizes, in bytes of UTF-8.
inline constexpr std::size_t kMaxFieldBytes = 64 * 1024;
inline constexpr std::size_t kMaxFields = 32;
inline constexpr std::size_t kMaxTitleBytes = 300;        // 100 CJK characters
inline constexpr std::size_t kMaxContentBytes = 8 * 2000;  // 2000 characters with <BR>s
inline constexpr std::size_t kMaxSyncBytes = 64 * 1024;
inline constexpr std::size_t kMaxWebDataItems = 64;
inline constexpr std::size_t kMaxStatIds = 200;

inline constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;
// The whole request body: a picture plus the form fields around it.
inline constexpr std::size_t kMaxBodyBytes = 4 * 1024 * 1024;

}  // namespace hydrova::service::policy
