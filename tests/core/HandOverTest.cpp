#include <gtest/gtest.h>

#include "HandOver.h"

namespace {
struct TRoundTrip {
  const char* name;
  std::vector<std::wstring> args;
  friend void PrintTo(const TRoundTrip& r, std::ostream* os) { *os << r.name; }
};

class HandOverRoundTrip : public testing::TestWithParam<TRoundTrip> {};

TEST_P(HandOverRoundTrip, ReadsBackTheSameArguments) {
  const THandOver sent{0x0102030405060708ull, GetParam().args};
  const std::string block = EncodeHandOver(sent);
  EXPECT_EQ(DecodeHandOver(block.data(), block.size()), sent);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, HandOverRoundTrip,
    testing::Values(TRoundTrip{"None", {}}, TRoundTrip{"OneEmpty", {L""}}, TRoundTrip{"TwoEmpty", {L"", L""}},
                    TRoundTrip{"Version", {L"7.0"}},
                    TRoundTrip{"VersionAndProject", {L"Delphi7", L"C:\\Work\\New Dir\\N.dpr"}},
                    TRoundTrip{"EmptyThenProject", {L"", L"C:\\a.dpr"}},
                    TRoundTrip{"JapaneseAndQuote", {L"C:\\作業\\表示.dpr", L"a\"b"}},
                    TRoundTrip{"BeyondTheBasicPlane", {std::wstring(1, wchar_t(0x20BB7)) + L"x"}}),
    [](const testing::TestParamInfo<TRoundTrip>& info) { return std::string(info.param.name); });

TEST(HandOver, TheBlockIsTheMomentThenNulTerminatedUtf16) {
  const std::string block = EncodeHandOver({0x1122334455667788ull, {L"7", L"", L"あ"}});
  EXPECT_EQ(block, std::string("\x88\x77\x66\x55\x44\x33\x22\x11"
                               "7\0\0\0" "\0\0" "\x42\x30\0\0",
                               8 + 4 + 2 + 4));
}

TEST(HandOver, AnythingElseIsRefused) {
  const std::string good = EncodeHandOver({5, {L"7.0"}});
  EXPECT_FALSE(DecodeHandOver(good.data(), 7)) << "shorter than the moment";
  EXPECT_FALSE(DecodeHandOver(good.data(), good.size() - 1)) << "odd length";
  EXPECT_FALSE(DecodeHandOver(good.data(), good.size() - 2)) << "the last argument not ended";
  EXPECT_EQ(DecodeHandOver(good.data(), 8), (THandOver{5, {}}));
}
} // namespace

namespace {
// What the first launcher takes of a block sent at a moment: only what it uses, and only a
// request that a later start of ours could have sent.
TEST(HandOver, TheFirstTakesOnlyTheArgumentsItUsesAndOnlyWithinTheLimits) {
  const std::uint64_t now = 1'000'000, margin = 500;
  auto accepted = [&](const THandOver& h) {
    const std::string block = EncodeHandOver(h);
    return AcceptedHandOver(block.data(), block.size(), now, margin);
  };
  EXPECT_EQ(accepted({now + 5000, {L"7.0", L"C:\\a.dpr", L"extra", L"more"}}),
            (THandOver{now + 5000, {L"7.0", L"C:\\a.dpr"}}));
  EXPECT_EQ(accepted({now + 600, {L"7.0"}}), (THandOver{now + 600, {L"7.0"}}));
  EXPECT_FALSE(accepted({now + 499, {L"7.0"}})) << "too late to answer";
  EXPECT_FALSE(accepted({now + 5001, {L"7.0"}})) << "further than any later start waits";
  EXPECT_FALSE(accepted({~std::uint64_t(0), {L"7.0"}}));

  const std::wstring half(MaxHandOverChars / 2, L'x');
  EXPECT_TRUE(accepted({now + 1000, {half, half}}));
  EXPECT_FALSE(accepted({now + 1000, {half, half + L"x"}})) << "too long";
  EXPECT_TRUE(HandOverFits({half, half, L"not used"}));
  EXPECT_FALSE(HandOverFits({half, half + L"x"}));

  // A block beyond the largest a later start makes is not even read.
  std::string big = EncodeHandOver({now + 1000, {L"7.0", L""}});
  big.append(MaxHandOverBytes, '\0');
  EXPECT_FALSE(AcceptedHandOver(big.data(), big.size(), now, margin));
}
} // namespace
